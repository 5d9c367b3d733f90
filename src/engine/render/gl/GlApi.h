#pragma once

// OpenGL ES 3.0, which WebGL2 mirrors: the renderer uses nothing beyond it, so the
// same code runs natively (Mesa, a phone's driver) and in the browser (emscripten).
#include <GLES3/gl3.h>
