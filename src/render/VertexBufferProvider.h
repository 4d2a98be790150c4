#pragma once
// Pools of dynamic GPU buffers by size class. A buffer taken in frame N waits in a pipeline of
// three lists and is handed out again from frame N + 3 on, so the GPU is never asked to
// overwrite a buffer a recent frame still draws from. A context change abandons every buffer
// with the context it belonged to.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/RenderContext.h"

namespace kestrel {

class BufferAllocator {
public:
    static constexpr int PIPELINE_LENGTH = 3;

    virtual ~BufferAllocator() = default;
    // A buffer of this size class for this frame, or 0 without a context.
    platform::GpuHandle take();
    void rotate();
    void on_context_acquired(platform::IGpuContext& context);
    void on_context_lost();
    size_t availableCount() const { return available_.size(); }

protected:
    virtual platform::GpuHandle create(platform::IGpuContext& context) = 0;

private:
    void clearLists();

    platform::IGpuContext* context_ = nullptr;
    std::array<std::vector<platform::GpuHandle>, PIPELINE_LENGTH> pipeline_;
    int current_ = 0;
    std::vector<platform::GpuHandle> available_;
};

class IndexBufferAllocator : public BufferAllocator {
public:
    static constexpr int32_t DATA_PER_INDEX = 2;
    explicit IndexBufferAllocator(int32_t count) : count_(count) {}
    int32_t count() const { return count_; }

protected:
    platform::GpuHandle create(platform::IGpuContext& context) override;

private:
    int32_t count_;
};

class VertexBufferAllocator : public BufferAllocator {
public:
    static constexpr int32_t DATA_PER_ATTR = 4;
    VertexBufferAllocator(int32_t attrs, int32_t count) : attrs_(attrs), count_(count) {}
    int32_t attrs() const { return attrs_; }
    int32_t count() const { return count_; }

protected:
    platform::GpuHandle create(platform::IGpuContext& context) override;

private:
    int32_t attrs_;
    int32_t count_;
};

class VertexBufferProvider {
public:
    static constexpr int MAX_VERTEX_ATTRS = 64;
    static constexpr int32_t MAX_VERTICES = 65535;
    static constexpr int32_t MAX_INDICES = 983039;

    VertexBufferProvider();
    ~VertexBufferProvider();

    // Raise "too large allocation requested" past the largest class.
    VertexBufferAllocator& get_vbo_allocator(int32_t attrs, int32_t size);
    IndexBufferAllocator& get_ibo_allocator(int32_t size);
    void rotate();
    void on_context_acquired(platform::IGpuContext& context);
    void on_context_lost();

private:
    struct Group;
    static std::vector<int32_t> Ladder(int32_t largest);
    BufferAllocator& find(Group& group, int32_t size);
    // Vertex groups by size first, then the index group.
    void forEach(const std::function<void(BufferAllocator&)>& f);

    std::unique_ptr<Group> indices_;
    std::array<std::unique_ptr<Group>, MAX_VERTEX_ATTRS> vertices_;
    platform::IGpuContext* context_ = nullptr;
};

}  // namespace kestrel
