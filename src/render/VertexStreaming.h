#pragma once
// Hands out the scratch memory into which renderers write their vertices and 16-bit indices,
// one batch at a time: vertices in chunks chained per vertex size, indices in one chain.
// Every chunk carries its own buffer id of the device; each batch is queued as a draw over its
// index chunk's id, and the chunks are uploaded into pooled GPU buffers at present.

#include <array>
#include <cstdint>

namespace kestrel {

class DataChunk;
class RenderDevice;
class VertexBufferProvider;
class VertexDescriptor;

class VertexStreaming {
public:
    static constexpr int32_t DATA_PER_VERTEX_ATTR = 4;
    static constexpr int32_t DATA_PER_INDEX = 2;
    static constexpr int MAX_VERTEX_ATTRS = 64;
    static constexpr int32_t MAX_VERTICES = 65535;
    static constexpr int32_t MAX_INDICES = 983039;
    static constexpr int32_t INDEX_CHUNK_SIZE = 1966078;
    static constexpr int32_t VERTEX_THROWAWAY_THRESHOLD = 8192;
    static constexpr int32_t INDEX_THROWAWAY_THRESHOLD = 128;

    explicit VertexStreaming(RenderDevice& device) : device_(device) {}
    ~VertexStreaming();

    // Returns the previous layout.
    const VertexDescriptor* set_vertex_descriptor(const VertexDescriptor* descriptor);
    const VertexDescriptor* vertex_descriptor() const { return layout_; }
    // The base index of the batch; then write at vertex_ptr and index_ptr. Raises
    // "bad_batch" for counts past the limits, without a layout, or for a first batch of a
    // frame without indices.
    int32_t add_batch(int32_t vertices, int32_t indices);
    bool set_enabled(bool flag);
    bool enabled() const { return enabled_; }

    void begin_streaming();
    void end_streaming();
    void upload(VertexBufferProvider& provider);
    // Gives back the frame's ids and chunk records.
    void reset();

    int32_t vertex_ptr = 0;
    int32_t index_ptr = 0;

private:
    void retire_index_chunk(int32_t n);
    void retire_vertex_chunk(int32_t n);
    void bind_streams();
    void unbind_streams();
    void check_last_batch();

    RenderDevice& device_;
    int32_t index_begin_ = 0;
    int32_t next_vertex_ = 0;
    int32_t next_index_ = 0;
    int32_t vertex_index_ = 0;
    int32_t vertex_bytes_ = 0;
    int32_t vertex_limit_ = 0;
    int32_t index_end_ = 0;
    DataChunk* vertex_chunk_ = nullptr;
    DataChunk* index_chunk_ = nullptr;
    int32_t words_ = 0;
    const VertexDescriptor* layout_ = nullptr;
    bool enabled_ = false;
    bool ios14_ = false;
    std::array<DataChunk*, MAX_VERTEX_ATTRS> heads_{};
    // The last batch, checked when the next one comes or streaming ends (debug builds).
    int32_t last_base_ = 0, last_vertices_ = 0, last_indices_ = 0, last_index_ptr_ = -1;
};

}  // namespace kestrel
