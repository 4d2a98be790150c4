#pragma once
// The invisible child of a spinner's name text through which the spinner gets the frame time:
// each of its updates calls the spinner's update. It draws nothing, has no bounds, and holds
// its spinner until it is disposed (with the name text, or by the spinner's dispose).

#include <memory>

#include "display/tree/DisplayObject.h"

namespace match3 {

class OpponentSpinner;

class TimeCounter final : public kestrel::DisplayObject {
public:
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void dispose() override;
    const std::shared_ptr<OpponentSpinner>& spinner() const { return spinner_; }

private:
    explicit TimeCounter(std::shared_ptr<OpponentSpinner> spinner) : spinner_(std::move(spinner)) {}
    ~TimeCounter() override;
    friend class kestrel::DisplayObject;

    std::shared_ptr<OpponentSpinner> spinner_;
};

}  // namespace match3
