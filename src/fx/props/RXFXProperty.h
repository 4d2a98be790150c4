#pragma once
// An animatable number that is also a reactive value: every change of its base or of a layer
// is rendered at once into a reactive variable, whose listeners hear of it when the value
// changed.

#include "adaptive/rx/RXValues.h"
#include "fx/props/NumberProperty.h"

namespace kestrel {

class RXFXProperty : public NumberProperty, public IRXValue {
public:
    explicit RXFXProperty(double value = 0);

    // The variable takes value; then a set layer of weight 1 with that value is appended and
    // frozen at once: animations started earlier are overridden, later ones act on top.
    void setValue(double value);
    // The rendered value, read reactively (the current watcher records the dependency).
    Value getValue() override { return variable_.getValue(); }
    void listen(IRXListener* listener) override { variable_.listen(listener); }
    void unlisten(IRXListener* listener) override { variable_.unlisten(listener); }

protected:
    void onInvalidated() override;

private:
    RXVariable variable_;
};

}  // namespace kestrel
