#pragma once
// Small helpers over a GL 3.3 core context: compiling a program and reporting its log.
// Include <epoxy/gl.h> before anything else that touches GL.

#include <epoxy/gl.h>

#include <string>

namespace rc::render {

/// Links a program from vertex and fragment sources; 0 and `error` set on failure.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace rc::render
