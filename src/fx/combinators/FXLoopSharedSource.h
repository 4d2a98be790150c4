#pragma once
// The body of a loop, shared by the loop and its copies. It keeps a template that has not run
// and hands out repetitions: each one is the current template, whose place a fresh copy
// takes, so every repetition was copied one repetition ahead of its use.

#include "utils/RefCount.h"

namespace kestrel {

class FX;

class FXLoopSharedSource final : public RefCount {
public:
    // Counts the template.
    explicit FXLoopSharedSource(FX* fx);

    FX* templateFX() const { return fx_; }
    // The next repetition, with the source's count on it handed to the caller.
    FX* produce();

protected:
    void dispose() override;

private:
    FX* fx_;
};

}  // namespace kestrel
