#pragma once
// A scroller's observer over a Lua table: "prescroll", "capture" and "release" are called in
// protected mode with the offset. A "prescroll" that fails or answers something other than a
// number leaves the proposed offset. When the scroller goes, the table's reference is released.

#include <memory>

#include "adaptive/ui/IScrollCallback.h"

namespace kestrel {

class LuaReference;

class LuaScrollCallback final : public IScrollCallback {
public:
    explicit LuaScrollCallback(std::shared_ptr<LuaReference> table);
    ~LuaScrollCallback() override;

    double onPreScroll(double offset) override;
    void onCapture(double offset) override;
    void onRelease(double offset) override;
    void onScrollerDisposed() override;

private:
    // Calls the function with the offset; the number of results left on the stack, -1 on
    // failure or when nothing was called.
    int call(const char* name, const char* context, double offset, int results);

    std::shared_ptr<LuaReference> ref_;
};

}  // namespace kestrel
