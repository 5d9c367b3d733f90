#include "engine/backend/web/WebPageLifecycle.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// Listens for the page's visibility (once per page); returns whether it is hidden now.
// A page in an ad container also counts as hidden while the container keeps the ad off
// screen (Module.roadfillContainerHides, the playable ad's page only), and tells the
// shell of each change through Module.roadfillVisibilityChanged.
// clang-format off
EM_JS(int, roadfill_listen_page_visibility, (), {
  var hiddenNow = function() {
    return document.hidden || (Module["roadfillContainerHides"] ? Module["roadfillContainerHides"]() : false);
  };
  if (Module["roadfillPageListening"]) return hiddenNow() ? 1 : 0;
  Module["roadfillPageListening"] = true;
  var tell = function(hidden) { Module["_roadfill_page_visibility"](hidden ? 1 : 0); };
  document.addEventListener("visibilitychange", function() { tell(hiddenNow()); });
  window.addEventListener("pagehide", function() { tell(true); });
  window.addEventListener("pageshow", function() { tell(hiddenNow()); });
  Module["roadfillVisibilityChanged"] = function() { tell(hiddenNow()); };
  return hiddenNow() ? 1 : 0;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void roadfill_page_visibility(int hidden) {
  engine::WebPageLifecycle::Notify(hidden != 0);
}

namespace engine {

WebPageLifecycle* WebPageLifecycle::current_ = nullptr;

WebPageLifecycle::WebPageLifecycle(Listener listener) : listener_(std::move(listener)) {
  const bool hiddenNow = roadfill_listen_page_visibility() != 0;
  current_ = this;
  if (hiddenNow) Notify(true);
}

WebPageLifecycle::~WebPageLifecycle() {
  if (current_ == this) current_ = nullptr;
}

void WebPageLifecycle::Notify(bool hidden) {
  WebPageLifecycle* lifecycle = current_;
  if (lifecycle == nullptr || lifecycle->hidden_ == hidden) return;
  lifecycle->hidden_ = hidden;
  lifecycle->listener_(hidden);
}

}  // namespace engine
