/*
 * Opens Mesa's surfaceless EGL display, picks an OpenGL ES 3 configuration and makes a context
 * current without a surface. Create stores the display and the context as soon as each is usable,
 * so the destructor can release whatever a failed Create had reached.
 */
#include "engine/backend/offscreen/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace engine {

EglOffscreenContext::~EglOffscreenContext() {
  if (display_ == nullptr) return;
  auto display = static_cast<EGLDisplay>(display_);
  // EGL puts off destroying a context that is still current, so it is unbound first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != nullptr) eglDestroyContext(display, static_cast<EGLContext>(context_));
  eglTerminate(display);
}

bool EglOffscreenContext::Create(std::string& error) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (clientExtensions == nullptr || std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") == nullptr) {
    error = "EGL: no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)";
    return false;
  }
  // This is an extension function, so its address is asked for at run time once the extension is
  // known to be there.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL: no eglGetPlatformDisplayEXT";
    return false;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
    error = "EGL: the surfaceless display does not initialise";
    return false;
  }
  // Stored only after initialisation succeeds; from here on the failing returns leave the clean-up
  // to the destructor.
  display_ = display;
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs < 1) {
    // Surfaceless contexts need no surface type at all.
    const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    if (eglChooseConfig(display, anyConfig, &config, 1, &configs) != EGL_TRUE || configs < 1) {
      error = "EGL: no OpenGL ES 3 configuration";
      return false;
    }
  }
  // eglCreateContext makes a context for the API bound to this thread, so this has to come first.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = "EGL: no OpenGL ES 3.0 context";
    return false;
  }
  context_ = context;
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
    error = "EGL: the context cannot be made current without a surface";
    return false;
  }
  return true;
}

std::string EglOffscreenContext::Renderer() const {
  // glGetString can return null, and a std::string must not be built from a null pointer.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr ? name : "";
}

}  // namespace engine
