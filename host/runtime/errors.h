#pragma once
// Runtime errors: a failure of the runtime itself (a null object reference,
// a bad array index, a failed call) is an exception carrying the runtime's
// error number. It stops the running script; the outermost dispatch (a user
// action, a posted event, a timer tick) catches it and logs it, and whatever
// the script did before the error stays done.

#include <stdexcept>
#include <string>

namespace orvex::rt {

// The runtime's error numbers.
inline constexpr int kDivisionByZero = 20501;
inline constexpr int kNullObjectReference = 20502;
inline constexpr int kArrayBoundsExceeded = 20503;
inline constexpr int kBadArrayIndex = 20508;
inline constexpr int kNoParent = 20543;
inline constexpr int kFailedCall = 25015;

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text);
  int number() const { return number_; }
  // The script the error stopped ("w_mon_session.cbx_auto.clicked"): the
  // innermost event that was running when it was raised; empty outside any.
  const std::string& script() const { return script_; }
  void set_script(std::string s) {
    if (script_.empty()) script_ = std::move(s);
  }

 private:
  int number_;
  std::string script_;
};

// The text the runtime gives an error number ("Null object reference").
std::string error_text(int number);

// Division as scripts do it: a zero divisor is runtime error 20501.
double divide(double dividend, double divisor);

// The object a reference points to; a null reference is runtime error 20502.
template <class T>
T& deref(T* p, const char* what = "object") {
  if (p == nullptr) throw RuntimeError(kNullObjectReference, std::string("null object reference: ") + what);
  return *p;
}

}  // namespace orvex::rt
