/*
 * Builds shader text from templates and keeps a vertex and fragment pair on the GPU as one
 * program. The object holds on to its shader texts, so the program can be built again whenever a
 * context arrives. upload compiles it and takes a device slot, discard gives both back, and the
 * constructor, the context callbacks and dispose work through these two. A program_ of 0 means
 * that nothing is uploaded.
 */
#include "render/RenderProgram.h"

#include <map>

#include "render/RenderDevice.h"
#include "utils/StringUtils.h"

namespace kestrel {

ShaderCompilationError::ShaderCompilationError(const std::string& log)
    : KestrelError("shader_compilation", "$(log)", std::make_shared<Record>(Record{{"log", log}})) {
}

std::string FragmentShader::Assemble(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> values;
    std::string out;
    bool first = true;
    for (const std::string& line : lines) {
        if (!first)
            out += '\n';
        first = false;
        // A line with '=' is a definition, split at its first '='. After "a = 1", the line "mov
        // {a}" comes out as "mov 1"; a definition counts only for the lines below it.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            values[StringUtils::Trim(line.substr(0, eq))] = StringUtils::Trim(line.substr(eq + 1));
            out += "// " + line;
            continue;
        }
        size_t at = 0;
        while (at < line.size()) {
            const size_t open = line.find('{', at);
            const size_t close = open == std::string::npos ? open : line.find('}', open + 1);
            // "{}" and an unclosed "{" are plain text: "x{}y" is copied as "x{" and then "}y".
            if (open == std::string::npos || close == std::string::npos || close == open + 1) {
                const size_t stop = open == std::string::npos || close == std::string::npos
                                        ? line.size()
                                        : open + 1;
                out.append(line, at, stop - at);
                at = stop;
                continue;
            }
            out.append(line, at, open - at);
            const std::string name = line.substr(open + 1, close - open - 1);
            auto it = values.find(name);
            if (it == values.end() || it->second.empty())
                throw Error("variable '" + name + "' undefined");
            out += it->second;
            at = close + 1;
        }
    }
    return out;
}

RenderProgram::RenderProgram(RenderDevice& device, const VertexShader& vertex,
                             const FragmentShader& fragment)
    : device_(&device), vertex_(vertex), fragment_(fragment) {
    device.add_resource(this);
    if (!program_ && device.is_active()) {
        try {
            upload();
        } catch (...) {
            // The destructor does not run when the constructor throws, so the device would be left
            // with a pointer to a dead object.
            device.remove_resource(this);
            throw;
        }
    }
}

RenderProgram::~RenderProgram() {
    dispose();
}

void RenderProgram::upload() {
    platform::IGpuContext& context = *device_->context();
    try {
        program_ = context.createProgram(vertex_.glcode, fragment_.glcode);
    } catch (const platform::GpuError& e) {
        throw ShaderCompilationError(e.what());
    }
    id_ = device_->allocate_program(program_);
}

void RenderProgram::discard() {
    if (!program_)
        return;
    device_->free_program(id_);
    if (platform::IGpuContext* context = device_->context())
        context->deleteProgram(program_);
    // Makes a second discard do nothing, so dispose after a context loss does not free the slot
    // twice.
    program_ = 0;
}

void RenderProgram::dispose() {
    if (!device_)
        return;
    discard();
    device_->remove_resource(this);
    // Lets the destructor call dispose again without touching the device.
    device_ = nullptr;
}

PromisePtr RenderProgram::on_context_acquired(RenderDevice&) {
    upload();
    return nullptr;
}

void RenderProgram::on_context_lost(RenderDevice&) {
    discard();
}

}  // namespace kestrel
