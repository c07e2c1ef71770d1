#include "host/app/parameter.h"

namespace orvex::app {

struct_parameter gst_parm;

}  // namespace orvex::app
