/*
 * Turns batches of vertices and indices into queued draws over per-frame scratch chunks, then
 * copies those chunks into pooled GPU buffers. A frame runs begin_streaming, a layout, any number
 * of add_batch calls, end_streaming, upload and reset, in that order. The write positions live in
 * next_vertex_ and next_index_; a chunk's own cur is brought up to date only when the chunk is
 * left or streaming ends, and upload relies on cur alone. Chunks are linked per vertex size in
 * heads_, so layouts of equal size share one chain.
 */
#include "render/VertexStreaming.h"

#include <cstring>

#include "error/KestrelError.h"
#include "render/GpuWorkarounds.h"
#include "render/RenderDevice.h"
#include "render/VertexDescriptor.h"

namespace kestrel {

namespace {

// Debug and sanitizer builds check that each batch wrote indices into its own vertices.
#if !defined(NDEBUG) || defined(GEMVALE_POISON_DISPOSED)
constexpr bool CheckBatches = true;
#else
constexpr bool CheckBatches = false;
#endif

[[noreturn]] void badBatch(const std::string& why, Record params) {
    throw KestrelError("bad_batch", why, std::make_shared<Record>(std::move(params)));
}

}  // namespace

void VertexDescriptor::configure_streams(RenderDevice& render, int32_t vbo_id) const {
    for (const VertexStreamDescriptor& s : streams)
        render.set_vertex_stream(s.index, vbo_id, s.offset, s.format);
}

void VertexDescriptor::reset_streams(RenderDevice& render) const {
    for (const VertexStreamDescriptor& s : streams)
        render.set_vertex_stream(s.index, 0, 0, 0);
}

VertexStreaming::~VertexStreaming() {
    // The device's id tables go before its streaming: only the records go back.
    for (DataChunk* c = index_chunk_; c;) {
        // The link is read first because the record must not be touched once it has been disposed.
        DataChunk* next = c->next;
        c->dispose();
        c = next;
    }
    for (DataChunk* head : heads_) {
        for (DataChunk* c = head; c;) {
            DataChunk* next = c->next;
            c->dispose();
            c = next;
        }
    }
}

// Does nothing until there is both a layout and a chunk, so begin_streaming can enable streaming
// early and the first set_vertex_descriptor does the actual binding.
void VertexStreaming::bind_streams() {
    if (layout_ && vertex_chunk_)
        layout_->configure_streams(device_, vertex_chunk_->slot);
}

void VertexStreaming::unbind_streams() {
    if (layout_)
        layout_->reset_streams(device_);
}

bool VertexStreaming::set_enabled(bool flag) {
    const bool previous = enabled_;
    if (flag == enabled_)
        return previous;
    if (flag)
        bind_streams();
    else
        unbind_streams();
    enabled_ = flag;
    return previous;
}

// A layout with the same word count keeps the chunk and write position and only rebinds the
// streams. A null layout leaves the chunk in place too, so a later layout of that size carries on
// where writing stopped.
const VertexDescriptor* VertexStreaming::set_vertex_descriptor(const VertexDescriptor* descriptor) {
    if (descriptor == layout_)
        return descriptor;
    // The word count indexes heads_, which has 64 entries. The check comes before any state
    // changes, so a refused layout leaves the current one in force.
    if (descriptor &&
        (descriptor->data32_per_vertex < 1 || descriptor->data32_per_vertex >= MAX_VERTEX_ATTRS)) {
        badBatch("Vertex layout of $(words) words per vertex (1 to 63)",
                 Record{{"words", descriptor->data32_per_vertex}});
    }
    // The old layout's slots are cleared first, since the new one may not use all of them.
    if (layout_ && enabled_)
        unbind_streams();
    const VertexDescriptor* previous = layout_;
    layout_ = descriptor;
    if (!descriptor)
        return previous;
    if (descriptor->data32_per_vertex != words_) {
        // Saves the position for a return to this vertex size later in the frame, when it is read
        // back from the chain's head.
        if (vertex_chunk_)
            vertex_chunk_->cur = next_vertex_;
        words_ = descriptor->data32_per_vertex;
        vertex_bytes_ = DATA_PER_VERTEX_ATTR * words_;
        DataChunk*& head = heads_[static_cast<size_t>(words_)];
        if (!head)
            head = device_.buffer.allocate_chunk(nullptr, device_.allocate_vbo(),
                                                 vertex_bytes_ * MAX_VERTICES);
        vertex_chunk_ = head;
        next_vertex_ = head->cur;
        // Recovers the vertex number from the byte position: at 5 words a vertex takes 20 bytes,
        // so a position 400 bytes past begin resumes at vertex 20.
        vertex_index_ = (next_vertex_ - head->begin) / vertex_bytes_;
        vertex_limit_ = (head->end - head->begin) / vertex_bytes_;
    }
    if (enabled_)
        bind_streams();
    return previous;
}

// Starts a new index chunk with its own buffer id. The rest of the old chunk is reused if it has
// at least 128 bytes and fits n indices: 300 indices need 600 bytes, so 1000 left are reused but
// 500 are not. When add_batch comes here for lack of room, the rest can't fit and fresh memory is
// taken; INDEX_CHUNK_SIZE holds exactly MAX_INDICES.
void VertexStreaming::retire_index_chunk(int32_t n) {
    int32_t room = 0;
    if (index_chunk_) {
        index_chunk_->cur = next_index_;
        room = index_chunk_->end - next_index_;
    }
    DataChunk* chunk;
    if (room < INDEX_THROWAWAY_THRESHOLD || room < DATA_PER_INDEX * n)
        chunk =
            device_.buffer.allocate_chunk(index_chunk_, device_.allocate_ibo(), INDEX_CHUNK_SIZE);
    else
        chunk =
            DataChunk::Make(index_chunk_, device_.allocate_ibo(), next_index_, index_chunk_->end);
    index_chunk_ = chunk;
    next_index_ = index_begin_ = chunk->begin;
    index_end_ = chunk->end;
}

// Starts a new vertex chunk whose vertices count from 0 again, which keeps them within reach of
// 16-bit indices. The remainder is reused only if it exceeds both 8192 bytes and the batch's size;
// an exact fit takes fresh memory.
void VertexStreaming::retire_vertex_chunk(int32_t n) {
    vertex_chunk_->cur = next_vertex_;
    const int32_t room = vertex_chunk_->end - next_vertex_;
    DataChunk*& head = heads_[static_cast<size_t>(words_)];
    DataChunk* chunk;
    if (room <= VERTEX_THROWAWAY_THRESHOLD || room <= n * vertex_bytes_)
        chunk = device_.buffer.allocate_chunk(head, device_.allocate_vbo(),
                                              vertex_bytes_ * MAX_VERTICES);
    else
        chunk = DataChunk::Make(head, device_.allocate_vbo(), next_vertex_, vertex_chunk_->end);
    head = chunk;
    vertex_chunk_ = chunk;
    next_vertex_ = chunk->begin;
    vertex_index_ = 0;
    vertex_limit_ = (chunk->end - chunk->begin) / vertex_bytes_;
    // The new chunk has another buffer id, so the streams must be pointed at it before the next
    // draw is queued.
    if (enabled_)
        bind_streams();
}

void VertexStreaming::check_last_batch() {
    if (!CheckBatches || last_index_ptr_ < 0)
        return;
    const int32_t ptr = last_index_ptr_;
    // Cleared before the loop so that a batch that raises is not checked and reported again by
    // end_streaming.
    last_index_ptr_ = -1;
    for (int32_t i = 0; i < last_indices_; ++i) {
        const int32_t index = device_.buffer.loadU16(ptr + DATA_PER_INDEX * i);
        if (index < last_base_ || index >= last_base_ + last_vertices_) {
            badBatch(
                "Batch index $(position) is $(index), outside its vertices $(first) to "
                "$(last)",
                Record{{"position", i},
                       {"index", index},
                       {"first", last_base_},
                       {"last", last_base_ + last_vertices_ - 1}});
        }
    }
}

// Reserves room, queues the draw, and only then lets the caller write. That is why a batch's
// indices can be checked no earlier than the next call.
int32_t VertexStreaming::add_batch(int32_t vertices, int32_t indices) {
    check_last_batch();
    if (vertices < 0 || vertices > MAX_VERTICES || indices < 0 || indices > MAX_INDICES) {
        badBatch(
            "Batch of $(vertices) vertices and $(indices) indices (at most 65535 and "
            "983039)",
            Record{{"vertices", vertices}, {"indices", indices}});
    }
    if (!layout_)
        badBatch("Batch of $(vertices) vertices without a vertex layout",
                 Record{{"vertices", vertices}});
    // With no chunk and no indices, the room test below would pass as 0 > 0 is false, and
    // index_chunk_ would be read while null.
    if (!index_chunk_ && indices == 0)
        badBatch("First batch of the frame without indices", Record{});

    if (next_index_ + DATA_PER_INDEX * indices > index_end_)
        retire_index_chunk(indices);
    // A full chunk holds 65535 vertices: at vertex 65000 a batch of 600 would reach 65600, so it
    // moves to a new chunk and gets base 0.
    if (vertex_index_ + vertices > vertex_limit_)
        retire_vertex_chunk(vertices);
    // Counted from the chunk's begin, because upload copies each chunk to the start of its own
    // buffer: 1200 bytes in means index 600.
    int32_t first = (next_index_ - index_chunk_->begin) / DATA_PER_INDEX;
    // If the draw can't be appended, the batch moves to chunks where both its base and its first
    // index are 0. A chunk still at its start already meets this and is kept.
    if (ios14_ && !device_.can_append_draw(index_chunk_->slot, first, indices)) {
        if (vertex_index_ > 0)
            retire_vertex_chunk(vertices);
        if (next_index_ != index_begin_)
            retire_index_chunk(indices);
        first = (next_index_ - index_chunk_->begin) / DATA_PER_INDEX;
    }
    device_.draw(index_chunk_->slot, first, indices);

    const int32_t base = vertex_index_;
    vertex_index_ += vertices;
    // Both are byte offsets into the device's data buffer, not pointers.
    vertex_ptr = next_vertex_;
    index_ptr = next_index_;
    next_vertex_ += vertices * vertex_bytes_;
    next_index_ += DATA_PER_INDEX * indices;
    if (CheckBatches) {
        // Unwritten indices read 65535, which no batch's vertices reach.
        std::memset(device_.buffer.data() + index_ptr, 0xFF,
                    static_cast<size_t>(DATA_PER_INDEX * indices));
        last_base_ = base;
        last_vertices_ = vertices;
        last_indices_ = indices;
        last_index_ptr_ = index_ptr;
    }
    return base;
}

// Drops the chains without disposing of them, so reset must already have given back the last
// frame's chunks.
void VertexStreaming::begin_streaming() {
    next_index_ = 0;
    index_end_ = 0;
    index_begin_ = 0;
    index_chunk_ = nullptr;
    heads_.fill(nullptr);
    words_ = 0;
    vertex_chunk_ = nullptr;
    next_vertex_ = 0;
    vertex_index_ = 0;
    vertex_limit_ = 0;
    layout_ = nullptr;
    last_index_ptr_ = -1;
    ios14_ = GpuWorkarounds::NeedIOS14Fix;
    // Set directly so that the set_enabled call below sees a change and doesn't return early.
    enabled_ = false;
    set_enabled(true);
}

void VertexStreaming::end_streaming() {
    check_last_batch();
    if (words_ && vertex_chunk_)
        vertex_chunk_->cur = next_vertex_;
    if (index_chunk_)
        index_chunk_->cur = next_index_;
    set_enabled(false);
}

void VertexStreaming::upload(VertexBufferProvider& provider) {
    platform::IGpuContext* context = device_.context();
    const uint8_t* data = device_.buffer.data();
    for (DataChunk* c = index_chunk_; c; c = c->next) {
        // An unused chunk takes no buffer from the pool, and its id is left without an update.
        if (c->cur == c->begin)
            continue;
        const int32_t count = (c->cur - c->begin) / DATA_PER_INDEX;
        const platform::GpuHandle buffer = provider.get_ibo_allocator(count).take();
        if (buffer && context)
            context->uploadIndices(buffer, data + c->begin, count);
        device_.update_ibo(c->slot, buffer);
    }
    // No layout has 0 words, so heads_[0] stays null and the division by words is never reached
    // with 0.
    for (int32_t words = 0; words < MAX_VERTEX_ATTRS; ++words) {
        for (DataChunk* c = heads_[static_cast<size_t>(words)]; c; c = c->next) {
            if (c->cur == c->begin)
                continue;
            const int32_t bytes = c->cur - c->begin;
            const platform::GpuHandle buffer =
                provider.get_vbo_allocator(words, bytes / (DATA_PER_VERTEX_ATTR * words)).take();
            if (buffer && context)
                context->uploadVertices(buffer, data + c->begin, bytes);
            device_.update_vbo(c->slot, buffer);
        }
    }
}

// Unlike the destructor, this also frees the buffer ids. layout_ is kept although its chunk is
// gone, so begin_streaming must run before the next batch.
void VertexStreaming::reset() {
    for (DataChunk* c = index_chunk_; c;) {
        DataChunk* next = c->next;
        device_.free_ibo(c->slot);
        c->dispose();
        c = next;
    }
    index_chunk_ = nullptr;
    for (DataChunk*& head : heads_) {
        for (DataChunk* c = head; c;) {
            DataChunk* next = c->next;
            device_.free_vbo(c->slot);
            c->dispose();
            c = next;
        }
        head = nullptr;
    }
    vertex_chunk_ = nullptr;
    words_ = 0;
    next_index_ = index_end_ = index_begin_ = 0;
    next_vertex_ = vertex_index_ = vertex_limit_ = 0;
    last_index_ptr_ = -1;
}

}  // namespace kestrel
