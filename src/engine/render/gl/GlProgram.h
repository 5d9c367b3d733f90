#pragma once

#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

// A linked shader program from GLSL ES 3.00 sources. Owns its GL object.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the driver's log in error.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  // Build in two halves: Start hands the sources to the driver and asks nothing back,
  // Finish waits for the link and takes the program (false with the log in error).
  // Several programs started before the first is finished compile together: a browser
  // compiles in its GPU process, and each status asked is a round trip that waits.
  void Start(const char* vertexSource, const char* fragmentSource);
  bool Finish(std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  void Forget();  // lets go of a started program that was not finished

  GLuint id_ = 0;
  GLuint pending_ = 0;
  GLuint pendingVertex_ = 0;
  GLuint pendingFragment_ = 0;
};

}  // namespace engine
