/*
 * Connects script objects to automation programs through one process-wide registry of factories,
 * running instances, refused classes and a log of calls. A chain is built link by link in an
 * OleRef and then handed to its OleObject, which logs it, checks that it is connected and passes
 * the logged chain to the server. A refusal by the program comes back as a RuntimeError carrying
 * the chain's text. The registry and the connected OleObjects share ownership of a server, so
 * disconnecting drops one reference while the instance runs on in the registry.
 */
#include "host/runtime/oleobject.h"

#include <deque>
#include <map>
#include <set>

#include "host/runtime/errors.h"

namespace orvex::rt {

namespace {

// Changes A to Z alone, whatever the locale; other bytes of a class name must match exactly.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The keys of all three class tables are lower-case names, so every lookup has to go through
// lower_ascii first.
struct Registry {
  std::map<std::string, AutomationFactory, std::less<>> classes;
  std::map<std::string, std::shared_ptr<AutomationServer>, std::less<>> running;
  std::set<std::string, std::less<>> refused;
  // Each call as it came; its text is made when the record is read, so a
  // script's thousands of calls cost no formatting.
  struct Call {
    std::string text;                 // a connection's, made at once
    std::vector<MemberCall> chain;    // a member call's
    bool assignment = false;
    Value value;
  };
  std::deque<Call> calls;             // (a deque: a call's chain stays put while it runs)
  std::vector<std::string> texts;     // calls[0 .. texts.size()) formatted
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string value_text(const Value& v) {
  if (v.is_null()) return "null";
  if (v.is_text()) return "\"" + v.as_text() + "\"";
  return v.to_string();
}

void record(std::string call) { registry().calls.push_back({std::move(call), {}, false, {}}); }

}  // namespace

std::string chain_text(const std::vector<MemberCall>& chain) {
  std::string out;
  for (const MemberCall& link : chain) {
    if (!out.empty()) out += '.';
    out += link.name;
    if (!link.args.empty()) {
      out += '(';
      for (std::size_t i = 0; i < link.args.size(); ++i) out += (i ? ", " : "") + value_text(link.args[i]);
      out += ')';
    }
  }
  return out;
}

void register_automation_class(std::string class_name, AutomationFactory make) {
  registry().classes[lower_ascii(class_name)] = std::move(make);
}

std::shared_ptr<AutomationServer> running_automation_instance(std::string_view class_name) {
  const auto it = registry().running.find(lower_ascii(class_name));
  return it == registry().running.end() ? nullptr : it->second;
}

void refuse_automation_class(std::string_view class_name, bool refused) {
  if (refused)
    registry().refused.insert(lower_ascii(class_name));
  else
    registry().refused.erase(lower_ascii(class_name));
}

void reset_automation() {
  // Moved out first: a program's destructor must not find itself half gone.
  auto running = std::move(registry().running);
  // A moved-from map has no promised content, so it is emptied explicitly. The instances
  // themselves go when the local map does, at the end of the function, unless a connected
  // OleObject still holds one.
  registry().running.clear();
  registry().refused.clear();
  registry().calls.clear();
  registry().texts.clear();
}

const std::vector<std::string>& automation_calls() {
  Registry& r = registry();
  // Formats just the calls added since the last read: with 5 calls and 3 texts, it makes the texts
  // of calls[3] and calls[4]. The two lists must be cleared together or the index no longer
  // matches.
  while (r.texts.size() < r.calls.size()) {
    const Registry::Call& c = r.calls[r.texts.size()];
    // A member call has at least one link, so an empty chain marks a connection record, whose text
    // is already there.
    if (c.chain.empty())
      r.texts.push_back(c.text);
    else
      r.texts.push_back(chain_text(c.chain) + (c.assignment ? " = " + value_text(c.value) : std::string()));
  }
  return r.texts;
}

// --- OleRef -------------------------------------------------------------------

OleRef OleRef::member(std::string name, std::vector<Value> args) const& {
  // Works on a copy, so a named OleRef can serve as the prefix of several chains; on a temporary
  // the links are moved along instead.
  return OleRef(*this).member(std::move(name), std::move(args));
}

OleRef OleRef::member(std::string name, std::vector<Value> args) && {
  chain_.push_back({std::move(name), std::move(args)});
  return std::move(*this);
}

Value OleRef::call(std::string name, std::vector<Value> args) const& {
  return OleRef(*this).call(std::move(name), std::move(args));
}

Value OleRef::call(std::string name, std::vector<Value> args) && {
  chain_.push_back({std::move(name), std::move(args)});
  // The chain is given away here, which is why the const& overload runs this on a copy.
  return object_->invoke(std::move(chain_));
}

void OleRef::set(std::string name, Value value) const& { OleRef(*this).set(std::move(name), std::move(value)); }

void OleRef::set(std::string name, Value value) && {
  chain_.push_back({std::move(name), {}});
  object_->assign(std::move(chain_), value);
}

// --- OleObject ------------------------------------------------------------------

OleObject::~OleObject() { server_.reset(); }

// The tests run in a fixed order: a file name gives -8 even when the class is unknown too. On any
// failure the object keeps the link it had before.
int OleObject::connecttoobject(std::string_view file_name, std::string_view class_name) {
  const std::string cls = lower_ascii(class_name);
  int result = 0;
  Registry& r = registry();
  if (!file_name.empty()) {
    result = -8;
  } else if (!r.classes.count(cls)) {
    result = -2;
  } else if (r.refused.count(cls) || !r.running.count(cls)) {
    result = -5;
  } else {
    server_ = r.running[cls];
  }
  record("connecttoobject(" + value_text(Value(file_name)) + ", " + value_text(Value(class_name)) +
         ") = " + std::to_string(result));
  return result;
}

int OleObject::connecttonewobject(std::string_view class_name) {
  const std::string cls = lower_ascii(class_name);
  int result = 0;
  Registry& r = registry();
  const auto it = r.classes.find(cls);
  if (it == r.classes.end()) {
    result = -2;
  } else if (r.refused.count(cls)) {
    result = -3;
  } else {
    // The [] puts in a null entry when no instance runs yet. The failure branch below erases it
    // again, because connecttoobject takes the mere presence of a key as a running instance.
    std::shared_ptr<AutomationServer>& running = r.running[cls];
    if (!running) {
      try {
        // A factory that throws and one that returns null end the same way, with -3.
        running = it->second();
      } catch (const std::exception&) {
        running = nullptr;
      }
    }
    if (running) {
      server_ = running;
    } else {
      r.running.erase(cls);
      result = -3;
    }
  }
  record("connecttonewobject(" + value_text(Value(class_name)) + ") = " + std::to_string(result));
  return result;
}

int OleObject::disconnectobject() {
  // Taken before the reset, which would make every disconnect look like -1.
  const int result = server_ ? 0 : -1;
  server_.reset();
  record("disconnectobject() = " + std::to_string(result));
  return result;
}

// The OleRef points back to this object without owning it, so it must be used up before the object
// is destroyed. Whether a program is connected is checked when the chain is run, not here.
OleRef OleObject::member(std::string name, std::vector<Value> args) {
  std::vector<MemberCall> chain;
  chain.reserve(4);
  chain.push_back({std::move(name), std::move(args)});
  return OleRef(*this, std::move(chain));
}

Value OleObject::call(std::string name, std::vector<Value> args) {
  return invoke({MemberCall{std::move(name), std::move(args)}});
}

void OleObject::set(std::string name, Value value) { assign({MemberCall{std::move(name), {}}}, value); }

AutomationServer& OleObject::server(const std::vector<MemberCall>& chain) const {
  if (!server_)
    throw RuntimeError(kFailedCall, "Error calling external object function " + chain_text(chain) +
                                        ": the object is not connected to a program");
  return *server_;
}

Value OleObject::invoke(std::vector<MemberCall> chain) {
  Registry& r = registry();
  // Logged before the connection check, so a call on an unconnected object shows in the record as
  // well.
  r.calls.push_back({{}, std::move(chain), false, {}});
  const std::vector<MemberCall>& recorded = r.calls.back().chain;
  AutomationServer& s = server(recorded);
  try {
    // The server gets the logged chain itself, not a copy. The program may cause further calls
    // meanwhile: push_back on a deque leaves references to its elements valid, so the error text
    // below can still use it.
    return s.invoke(recorded);
  } catch (const AutomationRefused& e) {
    throw RuntimeError(kFailedCall, "Error calling external object function " + chain_text(recorded) + ": " + e.what());
  }
}

void OleObject::assign(std::vector<MemberCall> chain, const Value& value) {
  Registry& r = registry();
  r.calls.push_back({{}, std::move(chain), true, value});
  const std::vector<MemberCall>& recorded = r.calls.back().chain;
  AutomationServer& s = server(recorded);
  try {
    s.assign(recorded, value);
  } catch (const AutomationRefused& e) {
    // AutomationRefused alone is translated; other exceptions from the program pass through
    // unchanged.
    throw RuntimeError(kFailedCall, "Error accessing external object property " + chain_text(recorded) + ": " + e.what());
  }
}

}  // namespace orvex::rt
