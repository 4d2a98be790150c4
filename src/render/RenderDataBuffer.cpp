/*
 * Hands out offsets into one growing byte array by moving buffer_ptr_ forward, and describes
 * ranges of it with recycled chunk records. Plain and chunk allocations both go through reserve(),
 * which asks GrownLength for a new size when the demand passes the capacity. Growth can move the
 * bytes, so an offset survives a reservation but a pointer may not.
 */
#include "render/RenderDataBuffer.h"

#include <algorithm>
#include <string>

#include "error/KestrelError.h"

namespace kestrel {

namespace {

// The pool of chunk records, linked through `next`. Records hold no heap storage.
DataChunk*& poolHead() {
    static DataChunk* head = nullptr;
    return head;
}

size_t& poolCount() {
    static size_t count = 0;
    return count;
}

}  // namespace

DataChunk* DataChunk::Make(DataChunk* next, int32_t slot, int32_t begin, int32_t end) {
    DataChunk* chunk = poolHead();
    if (chunk) {
        poolHead() = chunk->next;
        --poolCount();
    } else {
        chunk = new DataChunk();
    }
    // A pooled record still has its old values, so every field is set here; cur equal to begin
    // marks the chunk as empty.
    chunk->next = next;
    chunk->slot = slot;
    chunk->begin = begin;
    chunk->cur = begin;
    chunk->end = end;
    return chunk;
}

void DataChunk::dispose() {
    // The pool link overwrites next, so code walking a list must read next before disposing of a
    // record.
    next = poolHead();
    poolHead() = this;
    ++poolCount();
}

size_t DataChunk::PooledCount() {
    return poolCount();
}

const std::vector<uint8_t>& LargeZeroData::Get(size_t length) {
    static auto* zeros = new std::vector<uint8_t>();
    // The vector never shrinks and may be longer than asked; a longer request later can move it,
    // which invalidates earlier data pointers.
    if (zeros->size() < length)
        zeros->resize(length, 0);
    return *zeros;
}

RenderDataBuffer::RenderDataBuffer() : bytes_(INITIAL_SIZE, 0) {}

int32_t RenderDataBuffer::GrownLength(int32_t current, int64_t demand) {
    if (demand > MAX_SIZE) {
        throw KestrelError("render_buffer_overflow",
                           "Render scratch memory demand of $(demand) bytes is past $(max)",
                           std::make_shared<Record>(
                               Record{{"demand", static_cast<double>(demand)}, {"max", MAX_SIZE}}));
    }
    const int64_t length = current;
    // Growth is by half, or by the threshold if that is less; the 64-bit operands keep length * 3
    // from overflowing.
    const int64_t step = std::min(length + MAX_INCREASE_THRESHOLD, length * 3 / 2);
    int64_t target = std::max(step, demand);
    target = (target + SIZE_GRANULARITY - 1) / SIZE_GRANULARITY * SIZE_GRANULARITY;
    // Rounding up can pass MAX_SIZE, so the cap comes last; the result still covers demand, which
    // was checked above.
    return static_cast<int32_t>(std::min<int64_t>(target, MAX_SIZE));
}

int32_t RenderDataBuffer::reserve(int32_t size) {
    if (size < 0) {
        throw KestrelError("render_buffer_overflow",
                           "Render scratch memory reservation of $(size) bytes",
                           std::make_shared<Record>(Record{{"size", size}}));
    }
    const int64_t demand = static_cast<int64_t>(buffer_ptr_) + size;
    if (demand > buffer_capacity_) {
        // The capacity follows the region only once it has grown: a resize that runs out of
        // memory leaves both as they were.
        const int32_t grown = GrownLength(buffer_capacity_, demand);
        bytes_.resize(static_cast<size_t>(grown), 0);
        buffer_capacity_ = grown;
    }
    const int32_t offset = buffer_ptr_;
    buffer_ptr_ += size;
    return offset;
}

int32_t RenderDataBuffer::malloc(int32_t size) {
    return reserve(size);
}

DataChunk* RenderDataBuffer::allocate_chunk(DataChunk* next, int32_t slot, int32_t size) {
    // Reserved first, so that a failure here takes no record from the pool.
    const int32_t begin = reserve(size);
    return DataChunk::Make(next, slot, begin, begin + size);
}

}  // namespace kestrel
