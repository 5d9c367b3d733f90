#pragma once

#include <functional>

namespace engine {

// Whether the player can see the page: hidden when the tab goes to the background,
// the phone locks or the page is left (pagehide, also into the back-forward cache),
// shown when it comes back. In the playable ad the page is also hidden while the ad
// container keeps the ad off screen (not ready yet, or not viewable). The listener
// hears each change once, at the event, so the game can pause (and save) while the
// page can still run code.
class WebPageLifecycle {
 public:
  using Listener = std::function<void(bool hidden)>;

  explicit WebPageLifecycle(Listener listener);
  ~WebPageLifecycle();
  WebPageLifecycle(const WebPageLifecycle&) = delete;
  WebPageLifecycle& operator=(const WebPageLifecycle&) = delete;

  bool Hidden() const { return hidden_; }
  // Called by the page's listeners (through the exported roadfill_page_visibility).
  static void Notify(bool hidden);

 private:
  static WebPageLifecycle* current_;  // the page's listeners reach the one lifecycle here
  Listener listener_;
  bool hidden_ = false;
};

}  // namespace engine
