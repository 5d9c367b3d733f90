/*
 * Compiles and links shader pairs while keeping the working program apart from the one being
 * built. Start fills the pending handles, and Finish either moves the linked program into id_ or
 * throws the attempt away. A failed rebuild therefore leaves the earlier program usable.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine {

namespace {

// GL copies the source text, so the caller's string may go once this returns; the compile status
// is left unasked.
GLuint StartCompile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The shader's own log, when it did not compile: "" when it did.
std::string CompileProblem(GLuint shader, GLenum stage) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return {};
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so the log reads as an empty string when the driver has none.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  // The stage prefix keeps a failure non-empty even with an empty log; Finish relies on that to
  // tell it from success.
  return std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
}

}  // namespace

GlProgram::~GlProgram() {
  Forget();
  if (id_ != 0) glDeleteProgram(id_);
}

void GlProgram::Forget() {
  if (pending_ == 0) return;
  // An attached shader is only marked for deletion here and goes when its program does.
  glDeleteShader(pendingVertex_);
  glDeleteShader(pendingFragment_);
  glDeleteProgram(pending_);
  pending_ = pendingVertex_ = pendingFragment_ = 0;
}

void GlProgram::Start(const char* vertexSource, const char* fragmentSource) {
  Forget();
  pendingVertex_ = StartCompile(GL_VERTEX_SHADER, vertexSource);
  pendingFragment_ = StartCompile(GL_FRAGMENT_SHADER, fragmentSource);
  pending_ = glCreateProgram();
  glAttachShader(pending_, pendingVertex_);
  glAttachShader(pending_, pendingFragment_);
  glLinkProgram(pending_);
}

bool GlProgram::Finish(std::string& error) {
  if (pending_ == 0) {
    error = "link: no program was started";
    return false;
  }
  // The first status asked waits for the driver; a program that links compiled.
  GLint ok = GL_FALSE;
  glGetProgramiv(pending_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = CompileProblem(pendingVertex_, GL_VERTEX_SHADER);
    if (error.empty()) error = CompileProblem(pendingFragment_, GL_FRAGMENT_SHADER);
    if (error.empty()) {
      GLint length = 0;
      glGetProgramiv(pending_, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
      glGetProgramInfoLog(pending_, static_cast<GLsizei>(log.size()), nullptr, log.data());
      error = std::string("link: ") + log.data();
    }
    Forget();
    return false;
  }
  glDeleteShader(pendingVertex_);
  glDeleteShader(pendingFragment_);
  // The old program goes only now that the new one has linked; uniform locations taken from it no
  // longer apply.
  if (id_ != 0) glDeleteProgram(id_);
  id_ = pending_;
  pending_ = pendingVertex_ = pendingFragment_ = 0;
  return true;
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  Start(vertexSource, fragmentSource);
  return Finish(error);
}

}  // namespace engine
