// What the renderer leaves alive in the driver, looked at through GL itself in a real context on
// a private Xvfb server (Mesa's software GL), with OpenGL 3.3 core and OpenGL ES 3.0.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "render/gl_program.h"
#include "render/gl_shader_sources.h"
#include "window/display.h"
#include "window/virtual_display.h"

namespace engine {
namespace {

class WindowedGlObjects : public testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { server_ = VirtualDisplay::Start({540, 960}, serverError_); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server_) << serverError_;
    DisplayOptions options;
    options.gles = GetParam();
    options.vsync = false;
    std::string error;
    display_ = OpenWindowDisplay(options, error);
    ASSERT_TRUE(display_) << error;
  }

  static inline std::unique_ptr<VirtualDisplay> server_;
  static inline std::string serverError_;
  std::unique_ptr<Display> display_;
};

// A shader still attached to its program is kept by the driver, compiled form and all, however
// early it was deleted: a linked program must hold none.
TEST_P(WindowedGlObjects, ALinkedProgramKeepsNoShaderObjects) {
  GLuint before = 0;
  {
    GLuint probe = glCreateShader(GL_VERTEX_SHADER);
    before = probe;
    glDeleteShader(probe);
  }
  GlProgram program;
  std::string error;
  ASSERT_TRUE(program.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, GetParam(), error)) << error;
  GLint attached = -1;
  glGetProgramiv(program.Id(), GL_ATTACHED_SHADERS, &attached);
  EXPECT_EQ(attached, 0);
  // The two shaders were made after the probe and are gone now, not only marked for deletion.
  for (GLuint name = before; name < before + 8; ++name) EXPECT_FALSE(glIsShader(name)) << "shader " << name;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(GlAndGles, WindowedGlObjects, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Gles" : "Gl"; });

}  // namespace
}  // namespace engine
