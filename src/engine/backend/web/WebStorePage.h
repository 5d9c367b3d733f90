#pragma once

#include "engine/services/StorePage.h"

namespace engine {

// The store page of the playable ad: the ad's page (roadfill-ad.html) carries the link
// set at build time and opens it through the ad container (mraid.open) or, outside one,
// in a new tab. Every other page has none, so the game shows no store button there.
class WebStorePage final : public StorePage {
 public:
  WebStorePage();
  bool Available() const override { return available_; }
  void Open() override;

 private:
  bool available_ = false;
};

}  // namespace engine
