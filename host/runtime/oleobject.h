#pragma once
// Automation objects (`oleobject`): a script's link to another program that
// it drives by calling members by name.
//
// A program that can be driven registers its class name ("excel.application")
// with a factory. `connecttonewobject` starts it: one instance per class and
// process, which keeps running after the link is released, so a later
// `connecttoobject` with an empty file name finds it. A member chain
// (`ole.member("application").member("workbooks", {name}).call("activate")`)
// goes to the program as one call: each link a lower-case name with its
// arguments, the last a method invoked or a property assigned. When the
// program refuses the call it is runtime error 25015 naming the chain and the
// program's reason. Every connection and call is recorded (`automation_calls`)
// so that tests can assert on the order of what a script asked for.
//
// Result codes, as the runtime gives them: `connecttoobject` 0, -2 for a class
// nobody registered, -5 when no instance of the class runs, -8 for a file
// name (no registered program loads a file that way); `connecttonewobject` 0,
// -2 for an unknown class, -3 when the program cannot be started;
// `disconnectobject` 0, -1 when not connected.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::rt {

// One link of a member chain: a member's name in lower case, its arguments.
struct MemberCall {
  std::string name;
  std::vector<Value> args;
};

// "application.workbooks(\"a.xlsx\").activate": a chain as the record shows
// it, texts in double quotes, numbers in their shortest form.
std::string chain_text(const std::vector<MemberCall>& chain);

// What a program throws when it refuses a call: the reason, in its words.
class AutomationRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A running program that answers automation calls.
class AutomationServer {
 public:
  virtual ~AutomationServer() = default;
  // Invokes the method named by the chain's last link on the object the
  // links before it address; its result (null when there is none).
  virtual Value invoke(const std::vector<MemberCall>& chain) = 0;
  // Assigns the property named by the chain's last link.
  virtual void assign(const std::vector<MemberCall>& chain, const Value& value) = 0;
};

using AutomationFactory = std::function<std::shared_ptr<AutomationServer>()>;

// Registers a program under a class name (compared without regard to case).
// A later registration of the name replaces the earlier one; it outlives a
// runtime reset.
void register_automation_class(std::string class_name, AutomationFactory make);
// The running instance of a class, null when none runs.
std::shared_ptr<AutomationServer> running_automation_instance(std::string_view class_name);
// Tests: with `refused` on, the class cannot be reached nor started, as on a
// machine without that program.
void refuse_automation_class(std::string_view class_name, bool refused);
// Stops every running instance, forgets the refusals and the record (the
// runtime's reset calls it).
void reset_automation();
// Each connection and call in order: "connecttoobject(\"\", \"excel.application\") = -5",
// "workbooks.open(\"/r/x.xlsx\")", "activecell.formular1c1 = 12.5",
// "disconnectobject() = 0".
const std::vector<std::string>& automation_calls();

class OleObject;

// A member chain being built on an automation object.
class OleRef {
 public:
  OleRef member(std::string name, std::vector<Value> args = {}) const&;
  OleRef member(std::string name, std::vector<Value> args = {}) &&;
  // Invokes the method `name` at the end of the chain.
  Value call(std::string name, std::vector<Value> args = {}) const&;
  Value call(std::string name, std::vector<Value> args = {}) &&;
  // Assigns the property `name` at the end of the chain.
  void set(std::string name, Value value) const&;
  void set(std::string name, Value value) &&;

 private:
  friend class OleObject;
  OleRef(OleObject& object, std::vector<MemberCall> chain) : object_(&object), chain_(std::move(chain)) {}
  OleObject* object_;
  std::vector<MemberCall> chain_;
};

// `oleobject`: created by a script and destroyed by it; destroying it
// releases its link.
class OleObject {
 public:
  OleObject() = default;
  ~OleObject();
  OleObject(const OleObject&) = delete;
  OleObject& operator=(const OleObject&) = delete;

  int connecttoobject(std::string_view file_name, std::string_view class_name);
  int connecttonewobject(std::string_view class_name);
  int disconnectobject();
  bool connected() const { return server_ != nullptr; }

  OleRef member(std::string name, std::vector<Value> args = {});
  Value call(std::string name, std::vector<Value> args = {});
  void set(std::string name, Value value);

 private:
  friend class OleRef;
  Value invoke(std::vector<MemberCall> chain);
  void assign(std::vector<MemberCall> chain, const Value& value);
  AutomationServer& server(const std::vector<MemberCall>& chain) const;

  std::shared_ptr<AutomationServer> server_;
};

}  // namespace orvex::rt
