#pragma once

#include "engine/FrameSystem.h"
#include "engine/input/PointerState.h"
#include "engine/services/Services.h"

namespace engine {

// What a shell hands the game: the few things that differ between the desktop, the
// browser and a headless run. Zero means default, as in a description struct: no
// pointer source reads as no input, null services are the recording or in-memory
// defaults, and no renderer draws nothing. Everything it points at belongs to the
// shell and must outlive the app it is given to.
struct Platform {
  PointerSource* pointer = nullptr;  // polled once at the start of each frame
  ServiceSet services;               // installed for the app's lifetime
  FrameSystem* renderer = nullptr;   // the render phase of each frame; null: headless
  ScreenSize screen;                 // the surface's first size (Resize changes it)
};

}  // namespace engine
