/*
 * Wraps one GLFW window and turns GLFW's C callbacks into the two std::function hooks. Open must
 * succeed before the other window calls, since they use window_. It stores this object's address
 * in the window, and each static callback gets it back through Owner, then updates the flags or
 * calls a hook. Sizes and cursor positions go through FramebufferSize, so both use the same pixel
 * ratio.
 */
#include "engine/backend/desktop/GlfwWindow.h"

#include <GLFW/glfw3.h>

namespace engine {

namespace {
// GLFW's error callback carries no user pointer, so the latest text is kept in one static string
// that Open reads when a step fails.
std::string& LastGlfwError() {
  static std::string error;
  return error;
}
void RememberError(int, const char* description) { LastGlfwError() = description != nullptr ? description : ""; }
GlfwWindow& Owner(GLFWwindow* window) { return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window)); }
}  // namespace

GlfwWindow::~GlfwWindow() {
  if (window_ != nullptr) glfwDestroyWindow(window_);
  // This shuts down GLFW for the whole process, including any other window; GLFW allows the call
  // even when glfwInit failed.
  glfwTerminate();
}

bool GlfwWindow::Open(const Options& options, std::string& error) {
  // GLFW accepts this before glfwInit, so a failed init can leave its reason in LastGlfwError.
  glfwSetErrorCallback(RememberError);
  if (glfwInit() != GLFW_TRUE) {
    error = "no display for a window (" + LastGlfwError() + ")";
    return false;
  }
  // Hints affect windows created later, so they all come before glfwCreateWindow.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  window_ = glfwCreateWindow(options.width, options.height, options.title, nullptr, nullptr);
  if (window_ == nullptr) {
    error = "no OpenGL ES 3.0 window (" + LastGlfwError() + ")";
    return false;
  }
  // The callbacks dereference this pointer through Owner, so it is set before they are registered.
  glfwSetWindowUserPointer(window_, this);
  glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
  glfwSetWindowIconifyCallback(window_, OnIconify);
  glfwSetWindowFocusCallback(window_, OnFocus);
  glfwSetWindowSizeLimits(window_, 120, 160, GLFW_DONT_CARE, GLFW_DONT_CARE);
  // The swap interval applies to the current context, so this must come first.
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(1);  // vsync: 60 fps on a 60 Hz screen, no tearing
  // A click that comes and goes between two frames still reads as held once, so no
  // tap is lost at a low frame rate.
  glfwSetInputMode(window_, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
  // A hidden window is not given focus, so it counts as focused; otherwise InBackground would
  // report true from the start.
  focused_ = glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE || !options.visible;
  return true;
}

void GlfwWindow::FramebufferSize(int& width, int& height, float& devicePixelRatio) const {
  glfwGetFramebufferSize(window_, &width, &height);
  int points = 0, pointsHigh = 0;
  glfwGetWindowSize(window_, &points, &pointsHigh);
  // A drawable 1080 pixels wide in a 540-point window gives 2; a width of 0 points gives 1 instead
  // of a division by zero.
  devicePixelRatio = points > 0 ? static_cast<float>(width) / static_cast<float>(points) : 1.0f;
}

void GlfwWindow::Cursor(float& x, float& y, bool& held) const {
  double cx = 0.0, cy = 0.0;
  glfwGetCursorPos(window_, &cx, &cy);
  int width = 0, height = 0;
  float dpr = 1.0f;
  FramebufferSize(width, height, dpr);
  // GLFW gives screen points from the top-left; the game wants pixels from the bottom-left.
  x = static_cast<float>(cx) * dpr;
  // With height 1920 and dpr 2, a cursor 100 points from the top gives y = 1920 - 200 = 1720.
  y = static_cast<float>(height) - static_cast<float>(cy) * dpr;
  held = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
}

bool GlfwWindow::CloseRequested() const { return glfwWindowShouldClose(window_) == GLFW_TRUE; }

void GlfwWindow::PollEvents() { glfwPollEvents(); }

void GlfwWindow::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds); }

void GlfwWindow::SwapBuffers() { glfwSwapBuffers(window_); }

void GlfwWindow::OnFramebufferSize(GLFWwindow* window, int, int) {
  GlfwWindow& self = Owner(window);
  int width = 0, height = 0;
  float dpr = 1.0f;
  self.FramebufferSize(width, height, dpr);
  if (self.onResize) self.onResize(width, height, dpr);
}

void GlfwWindow::OnIconify(GLFWwindow* window, int iconified) {
  GlfwWindow& self = Owner(window);
  // Read before the flag changes, so BackgroundChanged can compare. A window that loses focus and
  // is then iconified reports the background once.
  const bool was = self.InBackground();
  self.iconified_ = iconified == GLFW_TRUE;
  self.BackgroundChanged(was);
}

void GlfwWindow::OnFocus(GLFWwindow* window, int focused) {
  GlfwWindow& self = Owner(window);
  const bool was = self.InBackground();
  self.focused_ = focused == GLFW_TRUE;
  self.BackgroundChanged(was);
}

void GlfwWindow::BackgroundChanged(bool wasInBackground) {
  if (InBackground() != wasInBackground && onBackground) onBackground(InBackground());
}

}  // namespace engine
