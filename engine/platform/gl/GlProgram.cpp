/*
 * Turns a pair of shader bodies into a linked GL program. Build puts the preamble in front of each
 * body, compiles both stages through Compile, links them and stores the id only when everything
 * worked. An empty string means success, and any other result is the log to show.
 */
#include "engine/platform/gl/GlProgram.h"

#include "engine/platform/gl/GlApi.h"

#include <vector>

namespace lh {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero. At least one zeroed byte is kept, so an
    // empty log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = ShaderLog(shader);
        glDeleteShader(shader);
        // GL never names a shader 0, so 0 can stand for failure.
        return 0;
    }
    return shader;
}

}  // namespace

std::string GlProgram::Preamble(bool gles) {
    // The version directive has to come before the rest of the source, which is why bodies carry
    // none.
    return gles ? "#version 300 es\nprecision mediump float;\nprecision mediump int;\n"
                : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Build(std::string_view name, std::string_view vertexBody,
                             std::string_view fragmentBody, bool gles) {
    // Dropping the old program first means that a failed rebuild leaves id 0, not the previous
    // shaders.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    const std::string preamble = Preamble(gles);
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, preamble + std::string(vertexBody), error);
    if (!vs) return std::string(name) + " vertex shader: " + error;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, preamble + std::string(fragmentBody), error);
    if (!fs) {
        glDeleteShader(vs);
        return std::string(name) + " fragment shader: " + error;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        glDeleteProgram(program);
        return std::string(name) + " link: " + text.data();
    }
    id_ = program;
    return {};
}

int GlProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace lh
