#pragma once
// The runtime's object: a name, a class name, a parent and a table of event
// scripts. Windows, controls and menu items are objects.
//
// An event script takes the event's arguments and returns a long. Triggering
// an event runs its script now, to its end; posting queues it in the
// runtime's queue, to run after the current script, in order. An event
// without a script is no error: triggering it returns 0.
// Event names are not case-sensitive ("Clicked" is "clicked").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::rt {

using Args = std::vector<Value>;
using Handler = std::function<long(const Args&)>;

class Object {
 public:
  explicit Object(std::string class_name, std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& class_name() const { return class_name_; }
  void set_class_name(std::string c) { class_name_ = std::move(c); }
  Object* parent() const { return parent_; }
  void set_parent(Object* p) { parent_ = p; }
  // The dotted names from the window down ("w_x.tab_dtl.tp_sql.mle_sql").
  std::string path() const;

  // The event table. `on` sets the script of an event, replacing any;
  // `extend` sets a script that runs the previous one first (the ancestor's
  // script, its result ignored) and then `h`, whose result is the event's.
  void on(std::string_view event, Handler h);
  void extend(std::string_view event, Handler h);
  bool has_script(std::string_view event) const;
  Handler script(std::string_view event) const;  // empty when none

  long trigger_event(std::string_view event, const Args& args = {});
  void post_event(std::string_view event, Args args = {});

  // A token that expires when the object is destroyed; the event queue holds
  // these so that an event posted to a destroyed object is dropped.
  std::weak_ptr<Object*> handle() const { return self_; }

 private:
  std::string class_name_;
  std::string name_;
  Object* parent_ = nullptr;
  std::map<std::string, Handler, std::less<>> scripts_;
  std::shared_ptr<Object*> self_;
};

std::string event_key(std::string_view event);  // the event's name in lower case

// --- scripts as member functions --------------------------------------------
// The argument conversions of the runtime: a missing argument is null; null
// reads as 0, false or "".
namespace detail {

template <class T>
std::remove_cvref_t<T> arg_as(const Args& args, std::size_t i) {
  using D = std::remove_cvref_t<T>;
  const Value v = i < args.size() ? args[i] : Value();
  if constexpr (std::is_same_v<D, Value>) {
    return v;
  } else if constexpr (std::is_same_v<D, bool>) {
    return v.is_bool() ? v.as_bool() : v.as_number() != 0;
  } else if constexpr (std::is_integral_v<D>) {
    return integer_of<D>(v.as_number());
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(v.as_number());
  } else if constexpr (std::is_same_v<D, std::string>) {
    return v.is_text() ? v.as_text() : v.to_string();
  } else {
    static_assert(std::is_same_v<D, Value>, "a script argument must be a Value, number, bool or string");
  }
}

template <class R>
long result_of(R r) {
  if constexpr (std::is_same_v<R, bool>) {
    return r ? 1 : 0;
  } else if constexpr (std::is_integral_v<R>) {
    return static_cast<long>(r);
  } else {
    static_assert(std::is_floating_point_v<R>, "a script returns void, bool or a number");
    return integer_of<long>(static_cast<double>(r));
  }
}

template <class C, class R, class... A, std::size_t... I>
long call_script(C* self, R (C::*script)(A...), const Args& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    (self->*script)(arg_as<A>(args, I)...);
    return 0;
  } else {
    return result_of((self->*script)(arg_as<A>(args, I)...));
  }
}

}  // namespace detail

// A handler that calls a member function of `self` with the event's
// arguments converted to its parameter types. A virtual member runs the most
// derived override, so a descendant's script replaces or extends its
// ancestor's by overriding.
template <class C, class R, class... A>
Handler script_of(C* self, R (C::*script)(A...)) {
  return [self, script](const Args& args) -> long {
    return detail::call_script(self, script, args, std::index_sequence_for<A...>{});
  };
}

}  // namespace orvex::rt
