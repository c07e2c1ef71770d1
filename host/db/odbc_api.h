#pragma once
// The ODBC driver manager (unixODBC), loaded when a connection first needs
// it rather than linked, so that the program runs without it on the
// simulated database and says plainly what is missing when it is asked for a
// real one.

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>

namespace orvex::db {

// The calls of the driver manager the ODBC backend makes. Texts go through
// the wide (UTF-16) calls, so the driver converts from its own encoding.
struct OdbcApi {
  decltype(&::SQLAllocHandle) AllocHandle;
  decltype(&::SQLFreeHandle) FreeHandle;
  decltype(&::SQLSetEnvAttr) SetEnvAttr;
  decltype(&::SQLDriverConnectW) DriverConnectW;
  decltype(&::SQLDisconnect) Disconnect;
  decltype(&::SQLGetInfoW) GetInfoW;
  decltype(&::SQLGetConnectAttrW) GetConnectAttrW;
  decltype(&::SQLPrepareW) PrepareW;
  decltype(&::SQLBindParameter) BindParameter;
  decltype(&::SQLExecute) Execute;
  decltype(&::SQLNumResultCols) NumResultCols;
  decltype(&::SQLDescribeColW) DescribeColW;
  decltype(&::SQLFetch) Fetch;
  decltype(&::SQLGetData) GetData;
  decltype(&::SQLGetDiagRecW) GetDiagRecW;
};

// The driver manager's library: $ORVEX_ODBC_DRIVER_MANAGER when set (a file
// name or path), else unixODBC's "libodbc.so.2". Loaded once per name; null
// with `error` set when it cannot be loaded or lacks a call.
const OdbcApi* odbc_api(std::string& error);

}  // namespace orvex::db
