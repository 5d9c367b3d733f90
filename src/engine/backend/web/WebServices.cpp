#include "engine/backend/web/WebServices.h"

namespace engine {

WebServices::WebServices() : installed_({&settings_, &uuid_, &analytics_, &social_, &haptics_}) {}

}  // namespace engine
