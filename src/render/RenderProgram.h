#pragma once
// Shader programs. A shader carries its assembly text and its GLSL ES 3.00 twin; the twin is
// what reaches the GPU. Registers are `uniform vec4 vc[128]` and `fc[64]`, attributes take
// locations 0 to 7. A program takes a slot from the device at every upload, so users read
// program_id at every draw: the slot can change across a context loss.

#include <cstdint>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "render/IRenderResource.h"

namespace kestrel {

// The compile or link log of a shader pair that the GPU refused.
class ShaderCompilationError : public KestrelError {
public:
    explicit ShaderCompilationError(const std::string& log);
};

class VertexShader {
public:
    VertexShader(std::string code, std::string glcode)
        : code(std::move(code)), glcode(std::move(glcode)) {}
    const std::string code;
    const std::string glcode;
};

class FragmentShader {
public:
    FragmentShader(std::string code, std::string glcode)
        : code(std::move(code)), glcode(std::move(glcode)) {}
    // A shader text from lines: "name = value" lines define values (and are kept as
    // comments), "{name}" in other lines is replaced by its value; a name without a value
    // raises "variable 'name' undefined".
    static std::string Assemble(const std::vector<std::string>& lines);
    const std::string code;
    const std::string glcode;
};

class RenderProgram final : public IRenderResource {
public:
    // Uploads at once when the device is active; a refused shader raises
    // ShaderCompilationError.
    RenderProgram(RenderDevice& device, const VertexShader& vertex, const FragmentShader& fragment);
    ~RenderProgram() override;
    RenderProgram(const RenderProgram&) = delete;
    RenderProgram& operator=(const RenderProgram&) = delete;

    int32_t program_id() const { return id_; }
    bool has_program() const { return program_ != 0; }
    void dispose();

    PromisePtr on_context_acquired(RenderDevice& device) override;
    void on_context_lost(RenderDevice& device) override;

private:
    void upload();
    void discard();

    RenderDevice* device_;
    VertexShader vertex_;
    FragmentShader fragment_;
    int32_t id_ = 0;
    uint32_t program_ = 0;
};

}  // namespace kestrel
