#pragma once
// Base of reference-counted objects. An object starts with no references, so its first owner
// calls addRef; the removeRef that brings the count back to 0 calls dispose, which subclasses
// use to return the object to its pool or release what it holds. Going below zero raises
// "double free" and leaves the count negative.

#include <cstdint>

namespace kestrel {

class RefCount {
public:
    RefCount() = default;
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;
    virtual ~RefCount() = default;

    void addRef() { ++refs_; }
    void removeRef() {
        if (--refs_ > 0)
            return;
        if (refs_ < 0) [[unlikely]]
            doubleFree();
        dispose();
    }
    int32_t refs() const { return refs_; }

protected:
    virtual void dispose() {}

private:
    // The count went below 0.
    [[noreturn]] static void doubleFree();

    int32_t refs_ = 0;
};

}  // namespace kestrel
