#pragma once

#include "engine/services/Services.h"

namespace engine {

// Installs services for its lifetime and puts back what was there before. Null
// entries keep what is installed. Scopes nest; close them in reverse order.
class ScopedServices {
 public:
  explicit ScopedServices(const ServiceSet& services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  ServiceSet previous_;
};

}  // namespace engine
