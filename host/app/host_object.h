#pragma once
// A DataWindow object of the host itself: registered like any object and
// listed under "host" (internal).

#include "host/app/library.h"
#include "host/datawindow/object_def.h"

namespace orvex::app {

class HostObject {
 public:
  explicit HostObject(dw::ObjectDef def) : name_(def.name), registrar_(std::move(def)) {
    register_host_objects({name_});
  }

 private:
  std::string name_;
  dw::Registrar registrar_;
};

}  // namespace orvex::app
