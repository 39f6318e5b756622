#pragma once
// A linked GL program from sources written in the subset GLSL 3.30 and GLSL ES 3.00 share;
// only the version line (and, for ES, default precisions) differs, chosen at compile time.
#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure `error` holds the stage and the driver's log.
  bool Build(const char* name, const char* vertex, const char* fragment, bool gles, std::string& error);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
