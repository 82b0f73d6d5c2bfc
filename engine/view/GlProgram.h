#pragma once
// A linked OpenGL shader program, built from vertex and fragment sources; building throws an error with
// the compiler's log.
#include <epoxy/gl.h>

namespace engine {

class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace engine
