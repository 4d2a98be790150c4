#pragma once
// The display node through which a counter follows its text: while attached to the text, its
// per-frame update writes the counter's number, and its disposal (the text disposing its
// children) gives the counter back to its pool instead of destroying the node, which the
// counter keeps for its next use.

#include "display/tree/DisplayObject.h"

namespace kestrel {

class TextFieldCounterController;

class TextFieldCounterUpdater final : public DisplayObject {
public:
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    // Disposes the counter, which detaches this node; the node itself stays usable.
    void dispose() override;

private:
    explicit TextFieldCounterUpdater(TextFieldCounterController* controller)
        : controller_(controller) {}
    ~TextFieldCounterUpdater() override = default;
    friend class DisplayObject;

    TextFieldCounterController* controller_;
};

}  // namespace kestrel
