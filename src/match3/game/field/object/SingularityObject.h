#pragma once
// The presenter's holder of one engine singularity: its effect (an omni or tint effect), which
// lives as an object of its own on the field. The holder is on the field too, drawing nothing,
// from the singularity's spawn to its decay; disposing it tells the effect that its owner
// ended. Should the effect go first, the holder forgets it. Pooled.

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class SingularityEffect;

class SingularityObject final : public FieldObject, public IFieldObjectListener {
public:
    static SingularityObject* Make();

    // The holder follows the effect's life from now on.
    void setEffect(SingularityEffect& effect);
    SingularityEffect* effect() const { return effect_; }

    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::SingularityObject"; }

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

private:
    friend class kestrel::FreeList<SingularityObject>;
    SingularityObject() = default;
    ~SingularityObject() override = default;

    SingularityEffect* effect_ = nullptr;
};

}  // namespace match3
