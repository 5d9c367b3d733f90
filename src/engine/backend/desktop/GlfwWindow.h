#pragma once

#include <functional>
#include <string>

struct GLFWwindow;

namespace engine {

// The desktop game's window: GLFW with an OpenGL ES 3.0 context (the API the web build
// gets as WebGL2), vsync on, resizable, drawn at the screen's full pixel
// density. It reports what the app must hear: the drawable's size, iconify and focus
// changes, and the close button. Its own framebuffer has one sample a pixel: the
// renderer antialiases in a buffer of its own and resolves into it, the same way on
// every platform (and so screenshots can read it back).
class GlfwWindow {
 public:
  struct Options {
    int width = 540;  // in screen points; the drawable has dpr times as many pixels
    int height = 960;
    bool visible = true;
    const char* title = "Roadfill";
  };

  GlfwWindow() = default;
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Opens the window and makes its context current; false with the reason in error
  // (no display, no GLES 3 driver).
  bool Open(const Options& options, std::string& error);

  // The drawable's size in pixels and pixels per screen point.
  void FramebufferSize(int& width, int& height, float& devicePixelRatio) const;
  // The cursor in drawable pixels, origin at the bottom-left; whether the left button is down.
  void Cursor(float& x, float& y, bool& held) const;
  bool CloseRequested() const;
  // In the background: iconified or without focus.
  bool InBackground() const { return iconified_ || !focused_; }
  bool Iconified() const { return iconified_; }

  void PollEvents();
  void WaitEvents(double seconds);
  void SwapBuffers();

  // Called from PollEvents when the drawable's size changes and when the window goes
  // to the background or comes back.
  std::function<void(int width, int height, float devicePixelRatio)> onResize;
  std::function<void(bool inBackground)> onBackground;

 private:
  static void OnFramebufferSize(GLFWwindow* window, int width, int height);
  static void OnIconify(GLFWwindow* window, int iconified);
  static void OnFocus(GLFWwindow* window, int focused);
  void BackgroundChanged(bool wasInBackground);

  GLFWwindow* window_ = nullptr;
  bool iconified_ = false;
  bool focused_ = true;
};

}  // namespace engine
