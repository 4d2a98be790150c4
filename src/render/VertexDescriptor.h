#pragma once
// A vertex layout: its size in 32-bit words and the attributes it binds to streams.

#include <cstdint>
#include <vector>

namespace kestrel {

class RenderDevice;

struct VertexStreamDescriptor {
    VertexStreamDescriptor(int32_t index, int32_t offset, int32_t format)
        : index(index), offset(offset), format(format) {}
    const int32_t index;   // attribute slot, 0 to 7
    const int32_t offset;  // words from the start of the vertex, 0 to 127
    const int32_t format;  // a vertex attribute format code
};

class VertexDescriptor {
public:
    VertexDescriptor(int32_t data32_per_vertex, std::vector<VertexStreamDescriptor> streams)
        : data32_per_vertex(data32_per_vertex), streams(std::move(streams)) {}

    void configure_streams(RenderDevice& render, int32_t vbo_id) const;
    void reset_streams(RenderDevice& render) const;

    const int32_t data32_per_vertex;
    const std::vector<VertexStreamDescriptor> streams;
};

}  // namespace kestrel
