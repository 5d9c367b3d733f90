#include "engine/backend/web/WebPageLifecycle.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

// Listens for the page's visibility (once per page); returns whether it is hidden now.
// clang-format off
EM_JS(int, roadfill_listen_page_visibility, (), {
  if (Module["roadfillPageListening"]) return document.hidden ? 1 : 0;
  Module["roadfillPageListening"] = true;
  var tell = function(hidden) { Module["_roadfill_page_visibility"](hidden ? 1 : 0); };
  document.addEventListener("visibilitychange", function() { tell(document.hidden); });
  window.addEventListener("pagehide", function() { tell(true); });
  window.addEventListener("pageshow", function() { tell(document.hidden); });
  return document.hidden ? 1 : 0;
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
