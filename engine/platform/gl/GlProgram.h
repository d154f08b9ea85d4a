#pragma once
// One linked GLSL program built from a shared shader body. The body is written once in the subset
// that both OpenGL 3.3 core and OpenGL ES 3.0 accept; Build() prefixes the version line (and the
// ES precision line) for the context in use. Needs a current context; main thread only.
#include <string>
#include <string_view>

namespace lh {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links. On failure returns the compiler's or linker's log prefixed with `name`
    /// and the stage; the program is then unusable (Id() is 0).
    std::string Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      bool gles);

    unsigned Id() const { return id_; }
    /// The location of a uniform (-1 when the program has no such active uniform).
    int Uniform(const char* name) const;
    void Use() const;

    /// The version and precision lines put in front of every shader body.
    static std::string Preamble(bool gles);

private:
    unsigned id_ = 0;
};

}  // namespace lh
