/*
 * Hands out pooled GPU buffers by size and delays their reuse. A request selects the allocator for
 * its attribute count, or the one group for indices, with the smallest capacity that fits, and
 * creates it on first use. take then yields a buffer from that allocator, while rotate moves all
 * allocators on by one step. A buffer is offered again only after PIPELINE_LENGTH rotations, so
 * its contents stay untouched by later takes until then.
 */
#include "render/VertexBufferProvider.h"

#include <functional>

#include "error/KestrelError.h"
#include "render/GpuWorkarounds.h"
#include "render/RenderDataBuffer.h"

namespace kestrel {

platform::GpuHandle BufferAllocator::take() {
    if (!context_)
        return 0;
    platform::GpuHandle buffer;
    if (available_.empty()) {
        buffer = create(*context_);
    } else {
        buffer = available_.back();
        available_.pop_back();
    }
    pipeline_[current_].push_back(buffer);
    return buffer;
}

void BufferAllocator::rotate() {
    // The list stepped onto is the oldest. If the length were 3, a buffer taken at index 0 would
    // be available again at the third rotate, when the index returns to 0.
    current_ = (current_ + 1) % PIPELINE_LENGTH;
    std::vector<platform::GpuHandle>& done = pipeline_[current_];
    available_.insert(available_.end(), done.begin(), done.end());
    done.clear();
}

// Forgets the handles without deleting them, as they belong to a context that is gone or replaced.
void BufferAllocator::clearLists() {
    for (auto& list : pipeline_)
        list.clear();
    available_.clear();
}

void BufferAllocator::on_context_acquired(platform::IGpuContext& context) {
    clearLists();
    context_ = &context;
}

void BufferAllocator::on_context_lost() {
    clearLists();
    context_ = nullptr;
}

platform::GpuHandle IndexBufferAllocator::create(platform::IGpuContext& context) {
    const auto& zeros = LargeZeroData::Get(static_cast<size_t>(count_) * DATA_PER_INDEX);
    return context.createIndexBuffer(count_, zeros.data());
}

platform::GpuHandle VertexBufferAllocator::create(platform::IGpuContext& context) {
    const auto& zeros = LargeZeroData::Get(static_cast<size_t>(count_) * DATA_PER_ATTR *
                                           static_cast<size_t>(attrs_));
    return context.createVertexBuffer(count_, attrs_, zeros.data());
}

struct VertexBufferProvider::Group {
    std::vector<int32_t> ladder;
    std::vector<std::unique_ptr<BufferAllocator>> allocators;
    std::function<std::unique_ptr<BufferAllocator>(int32_t)> make;
};

std::vector<int32_t> VertexBufferProvider::Ladder(int32_t largest) {
    if (!GpuWorkarounds::NeedIOS14Fix)
        return {largest};
    // The rungs must ascend because find takes the first that fits: size 100 passes 8 and 32 and
    // gets 128. With the single rung above it gets the largest.
    return {8, 32, 128, 512, 2048, 8192, 32768, largest};
}

// Defined here, where Group is complete, because unique_ptr cannot destroy an incomplete type.
VertexBufferProvider::VertexBufferProvider() = default;
VertexBufferProvider::~VertexBufferProvider() = default;

BufferAllocator& VertexBufferProvider::find(Group& group, int32_t size) {
    for (size_t i = 0; i < group.ladder.size(); ++i) {
        if (group.ladder[i] < size)
            continue;
        // Rungs skipped here stay null until their size is asked for, hence the null checks in
        // forEach.
        if (group.allocators.size() <= i)
            group.allocators.resize(i + 1);
        if (!group.allocators[i]) {
            group.allocators[i] = group.make(group.ladder[i]);
            // An allocator made after the context arrived has missed that event, and its take
            // would return 0.
            if (context_)
                group.allocators[i]->on_context_acquired(*context_);
        }
        return *group.allocators[i];
    }
    throw KestrelError("too_large_allocation", "too large allocation requested");
}

VertexBufferAllocator& VertexBufferProvider::get_vbo_allocator(int32_t attrs, int32_t size) {
    // Checked before attrs becomes an index into vertices_; MAX_VERTEX_ATTRS itself is refused
    // too.
    if (attrs < 1 || attrs >= MAX_VERTEX_ATTRS)
        throw KestrelError("too_large_allocation", "too large allocation requested");
    std::unique_ptr<Group>& group = vertices_[static_cast<size_t>(attrs)];
    if (!group) {
        group = std::make_unique<Group>();
        group->ladder = Ladder(MAX_VERTICES);
        group->make = [attrs](int32_t count) {
            return std::make_unique<VertexBufferAllocator>(attrs, count);
        };
    }
    // The cast holds because this group's make builds nothing but VertexBufferAllocator.
    return static_cast<VertexBufferAllocator&>(find(*group, size));
}

IndexBufferAllocator& VertexBufferProvider::get_ibo_allocator(int32_t size) {
    if (!indices_) {
        indices_ = std::make_unique<Group>();
        indices_->ladder = Ladder(MAX_INDICES);
        indices_->make = [](int32_t count) {
            return std::make_unique<IndexBufferAllocator>(count);
        };
    }
    return static_cast<IndexBufferAllocator&>(find(*indices_, size));
}

void VertexBufferProvider::forEach(const std::function<void(BufferAllocator&)>& f) {
    for (auto& group : vertices_) {
        if (!group)
            continue;
        for (auto& a : group->allocators)
            if (a)
                f(*a);
    }
    if (indices_) {
        for (auto& a : indices_->allocators)
            if (a)
                f(*a);
    }
}

void VertexBufferProvider::rotate() {
    forEach([](BufferAllocator& a) { a.rotate(); });
}

void VertexBufferProvider::on_context_acquired(platform::IGpuContext& context) {
    context_ = &context;
    forEach([&](BufferAllocator& a) { a.on_context_acquired(context); });
}

void VertexBufferProvider::on_context_lost() {
    // Cleared so that an allocator created before the next context starts without one.
    context_ = nullptr;
    forEach([](BufferAllocator& a) { a.on_context_lost(); });
}

}  // namespace kestrel
