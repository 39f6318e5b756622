/*
 * Builds a GL program from one vertex and one fragment source. Build compiles the stages in turn,
 * then links them; a failed step deletes the GL objects made so far and leaves a message with the
 * driver's log. program_ is 0 unless a link has succeeded, and the destructor relies on that.
 */
#include "render/gl_program.h"

#include <vector>

namespace engine {
namespace {

// GLSL wants the version line ahead of all other code, so Compile passes this text as the first of
// two strings and the sources must not carry a version line themselves.
const char* VersionHeader(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

GLuint Compile(GLenum stage, const char* source, bool gles, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[2] = {VersionHeader(gles), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so that a driver without a log still gives a terminated, empty
    // string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  // Deleting needs the GL context to be current still.
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, bool gles, std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, log);
  if (!vs) {
    error = std::string("the ") + name + " vertex shader does not compile: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string("the ") + name + " fragment shader does not compile: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Detached first: a deleted shader still attached lives on in the driver, its compiled form
  // with it, for as long as the program does.
  glDetachShader(program_, vs);
  glDetachShader(program_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program_, length, nullptr, text.data());
    error = std::string("the ") + name + " shaders do not link: " + text.data();
    glDeleteProgram(program_);
    // Back to 0, so that the destructor does not delete the same id again.
    program_ = 0;
    return false;
  }
  return true;
}

}  // namespace engine
