#include "host/db/odbc_api.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace orvex::db {

namespace {

constexpr const char* kDefaultLibrary = "libodbc.so.2";

struct Loaded {
  std::unique_ptr<OdbcApi> api;
  std::string error;
};

template <typename F>
bool resolve(void* lib, const char* name, F& out, std::string& error) {
  void* p = dlsym(lib, name);
  if (!p) {
    error = std::string("the ODBC driver manager has no ") + name;
    return false;
  }
  out = reinterpret_cast<F>(p);
  return true;
}

Loaded load(const std::string& file) {
  Loaded l;
  // Never unloaded: drivers it loads stay referenced for the process's life.
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    l.error = "no ODBC driver manager (" + file + "): install unixODBC (Debian: unixodbc)";
    return l;
  }
  auto api = std::make_unique<OdbcApi>();
  const bool ok = resolve(lib, "SQLAllocHandle", api->AllocHandle, l.error) &&
                  resolve(lib, "SQLFreeHandle", api->FreeHandle, l.error) &&
                  resolve(lib, "SQLSetEnvAttr", api->SetEnvAttr, l.error) &&
                  resolve(lib, "SQLDriverConnectW", api->DriverConnectW, l.error) &&
                  resolve(lib, "SQLDisconnect", api->Disconnect, l.error) &&
                  resolve(lib, "SQLGetInfoW", api->GetInfoW, l.error) &&
                  resolve(lib, "SQLGetConnectAttrW", api->GetConnectAttrW, l.error) &&
                  resolve(lib, "SQLPrepareW", api->PrepareW, l.error) &&
                  resolve(lib, "SQLBindParameter", api->BindParameter, l.error) &&
                  resolve(lib, "SQLExecute", api->Execute, l.error) &&
                  resolve(lib, "SQLNumResultCols", api->NumResultCols, l.error) &&
                  resolve(lib, "SQLDescribeColW", api->DescribeColW, l.error) &&
                  resolve(lib, "SQLFetch", api->Fetch, l.error) &&
                  resolve(lib, "SQLGetData", api->GetData, l.error) &&
                  resolve(lib, "SQLGetDiagRecW", api->GetDiagRecW, l.error);
  if (ok) l.api = std::move(api);
  return l;
}

}  // namespace

const OdbcApi* odbc_api(std::string& error) {
  static std::map<std::string, Loaded> loaded;
  const char* env = std::getenv("ORVEX_ODBC_DRIVER_MANAGER");
  const std::string file = env && *env ? env : kDefaultLibrary;
  auto it = loaded.find(file);
  if (it == loaded.end()) it = loaded.emplace(file, load(file)).first;
  if (!it->second.api) error = it->second.error;
  return it->second.api.get();
}

}  // namespace orvex::db
