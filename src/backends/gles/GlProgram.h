#pragma once

#include <GLES3/gl3.h>

namespace vantrell {

// Builds a GL program from its two shaders' sources in the current context. The program's name,
// or 0 with an error line carrying the driver's own words when a shader does not build or the
// two do not link; the shaders themselves are let go either way.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace vantrell
