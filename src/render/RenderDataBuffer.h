#pragma once
// The render device's per-frame scratch memory: one growable little-endian byte region into
// which the command stream, the streamed vertices and the 16-bit indices are written by a bump
// pointer that returns to 0 every frame. Everybody keeps offsets, never addresses, because a
// reservation may move the region. Offsets are 32-bit signed, so the region stays below
// 2 GiB: a reservation past that raises "render_buffer_overflow".

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrel {

static_assert(std::endian::native == std::endian::little,
              "the scratch memory stores host-order values as little-endian bytes");

class Allocator {
public:
    virtual ~Allocator() = default;
    virtual int32_t malloc(int32_t size) = 0;
};

// One chunk of the region; records wait in a class-wide pool between uses.
class DataChunk {
public:
    // The most recently returned record, or a new one; `cur` starts at `begin`.
    static DataChunk* Make(DataChunk* next, int32_t slot, int32_t begin, int32_t end);
    void dispose();
    static size_t PooledCount();

    DataChunk* next = nullptr;  // the previous chunk of the chain (newest first)
    int32_t begin = 0;
    int32_t cur = 0;
    int32_t end = 0;
    int32_t slot = 0;  // the owner's id: a buffer id, 0 for a command chunk
};

// One process-wide zero-filled array, lengthened on demand and never shortened.
class LargeZeroData {
public:
    static const std::vector<uint8_t>& Get(size_t length);
};

class RenderDataBuffer : public Allocator {
public:
    static constexpr int32_t INITIAL_SIZE = 2097152;
    static constexpr int32_t SIZE_GRANULARITY = 1048576;
    static constexpr int32_t MAX_INCREASE_THRESHOLD = 4194304;
    // The largest whole number of mebibytes that 32-bit signed offsets can address.
    static constexpr int32_t MAX_SIZE = 2047 * SIZE_GRANULARITY;

    RenderDataBuffer();

    void reset() { buffer_ptr_ = 0; }
    // Plain memory needs no selection: the two only mark the frame's bounds.
    void begin() { inFrame_ = true; }
    void end() { inFrame_ = false; }
    bool inFrame() const { return inFrame_; }

    int32_t malloc(int32_t size) override;
    DataChunk* allocate_chunk(DataChunk* next, int32_t slot, int32_t size);

    int32_t buffer_capacity() const { return buffer_capacity_; }
    int32_t buffer_ptr() const { return buffer_ptr_; }
    // The length the region takes for a demand, from its current length; raises when the
    // demand is past MAX_SIZE.
    static int32_t GrownLength(int32_t current, int64_t demand);

    const uint8_t* data() const { return bytes_.data(); }
    uint8_t* data() { return bytes_.data(); }

    // Typed stores and loads at any byte offset (no alignment is assumed).
    void storeI32(int32_t offset, int32_t v) { put(offset, v); }
    void storeU16(int32_t offset, uint16_t v) { put(offset, v); }
    void storeF32(int32_t offset, float v) { put(offset, v); }
    void storeF64(int32_t offset, double v) { put(offset, v); }
    int32_t loadI32(int32_t offset) const { return get<int32_t>(offset); }
    uint16_t loadU16(int32_t offset) const { return get<uint16_t>(offset); }
    float loadF32(int32_t offset) const { return get<float>(offset); }
    double loadF64(int32_t offset) const { return get<double>(offset); }

private:
    int32_t reserve(int32_t size);
    template <class T>
    void put(int32_t offset, T v) {
        std::memcpy(bytes_.data() + offset, &v, sizeof v);
    }
    template <class T>
    T get(int32_t offset) const {
        T v;
        std::memcpy(&v, bytes_.data() + offset, sizeof v);
        return v;
    }

    int32_t buffer_capacity_ = INITIAL_SIZE;
    int32_t buffer_ptr_ = 0;
    bool inFrame_ = false;
    std::vector<uint8_t> bytes_;
};

}  // namespace kestrel
