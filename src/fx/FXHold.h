#pragma once
// Native code's handle on an animation object it started: like a Lua handle it never counts
// the object (the animation plays on and ends by itself) but keeps its memory, and the
// generation noted when it was taken tells the animation started then from a later one that
// the object's free list handed out again after this one ended. Move-only; letting go (or
// destroying the hold) removes the handle. Holders may name an object type that is only
// declared: what needs it complete is taking a hold and `live`.

#include <cstdint>
#include <utility>

#include "fx/FXCounted.h"

namespace kestrel {

template <class T>
class FXHold {
public:
    FXHold() = default;
    explicit FXHold(T* object) : object_(object) {
        if (object_) {
            generation_ = object_->generation();
            object_->addHandle();
        }
    }
    FXHold(FXHold&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)), generation_(other.generation_) {}
    FXHold& operator=(FXHold&& other) noexcept {
        if (this != &other) {
            release();
            object_ = std::exchange(other.object_, nullptr);
            generation_ = other.generation_;
        }
        return *this;
    }
    FXHold(const FXHold&) = delete;
    FXHold& operator=(const FXHold&) = delete;
    ~FXHold() { release(); }

    // The object while the animation taken here still runs in it, else null.
    T* live() const {
        return object_ && object_->alive() && object_->generation() == generation_
                   ? static_cast<T*>(object_)
                   : nullptr;
    }
    bool held() const { return object_ != nullptr; }
    void release() {
        if (FXCounted* object = std::exchange(object_, nullptr))
            object->removeHandle(generation_);
    }

private:
    FXCounted* object_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace kestrel
