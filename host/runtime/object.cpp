#include "host/runtime/object.h"

#include "host/runtime/runtime.h"

namespace orvex::rt {

std::string event_key(std::string_view event) {
  std::string k(event);
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return k;
}

Object::Object(std::string class_name, std::string name)
    : class_name_(std::move(class_name)), name_(std::move(name)),
      self_(std::make_shared<Object*>(this)) {}

Object::~Object() = default;

std::string Object::path() const {
  if (parent_ == nullptr) return name_;
  return parent_->path() + "." + name_;
}

void Object::on(std::string_view event, Handler h) {
  std::string k = event_key(event);
  if (h)
    scripts_[k] = std::move(h);
  else
    scripts_.erase(k);
}

void Object::extend(std::string_view event, Handler h) {
  Handler ancestor = script(event);
  if (!ancestor) {
    on(event, std::move(h));
    return;
  }
  on(event, [ancestor = std::move(ancestor), h = std::move(h)](const Args& args) -> long {
    ancestor(args);
    return h(args);
  });
}

bool Object::has_script(std::string_view event) const {
  return scripts_.find(event_key(event)) != scripts_.end();
}

Handler Object::script(std::string_view event) const {
  auto it = scripts_.find(event_key(event));
  return it == scripts_.end() ? Handler() : it->second;
}

long Object::trigger_event(std::string_view event, const Args& args) {
  Handler h = script(event);  // a copy: the script may replace itself while it runs
  if (!h) return 0;
  return runtime().run_script(*this, event, h, args);
}

void Object::post_event(std::string_view event, Args args) {
  runtime().post(*this, event, std::move(args));
}

}  // namespace orvex::rt
