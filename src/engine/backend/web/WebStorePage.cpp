#include "engine/backend/web/WebStorePage.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace {

// 1 when the page has a store link to open (Module.roadfillStore, the ad's page only).
// clang-format off
EM_JS(int, roadfill_store_available, (), {
  return Module["roadfillStore"] && typeof Module["roadfillStore"].open === "function" ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, roadfill_store_open, (), {
  try {
    Module["roadfillStore"].open();
  } catch (e) {
    console.warn("roadfill: the store page did not open: " + e);
  }
});
// clang-format on

}  // namespace

namespace engine {

WebStorePage::WebStorePage() : available_(roadfill_store_available() != 0) {}

void WebStorePage::Open() {
  if (!available_) return;
  Log::Info("web: opening the store page");
  roadfill_store_open();
}

}  // namespace engine
