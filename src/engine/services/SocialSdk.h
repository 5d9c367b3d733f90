#pragma once

#include "engine/core/Callback.h"

namespace engine {

// The social-network service: initialisation (which may complete later, when it then
// runs the callback it was given), a question whether it is initialised, and the
// report of an app activation.
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual void Init() = 0;
  virtual void Init(Callback<> onInitialized) = 0;
  virtual bool IsInitialized() = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace engine
