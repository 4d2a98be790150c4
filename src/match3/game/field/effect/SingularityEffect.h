#pragma once
// The effect of one omni or tint singularity on the board: started when the singularity
// spawns, linked to each chip it acts on, finished at its end action. It takes its source's
// place when made and ends on its own once it was finished, or once its holder ended, and
// what it plays has ended.
//
// Stand-in: its phases run named effects on its own transforms ("<Kind>EffectStart",
// "<Kind>EffectLink" with the linked chip's object, "<Kind>EffectFinish"); the loop and end
// particles and the links of the effect resources are not drawn yet.
// Issue 70 builds the rest.

#include <string>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class SingularityTrigger;

class SingularityEffect : public FieldObject {
public:
    void startEffect();
    void startLink(FieldObject& chipObject);
    // The loop stops and the end plays; a second finish does nothing.
    void finishEffect();
    // The holder of the effect ended (the singularity decayed).
    void onOwnerEnded() { ownerEnded_ = true; }

    bool alive() const override;
    const Color* getColor() const override { return color_; }
    bool finished() const { return finished_; }
    bool ownerEnded() const { return ownerEnded_; }

protected:
    SingularityEffect() = default;
    ~SingularityEffect() override = default;

    void initializeSingularityEffect(FieldObject& source, const Color* color);
    // "Omni" or "Tint": the stem of the phases' effect ids.
    virtual const char* kind() const = 0;

private:
    const Color* color_ = nullptr;
    bool finished_ = false;
    bool ownerEnded_ = false;
};

// The omni's and the alternate omni's singularity. Pooled.
class OmniEffect final : public SingularityEffect {
public:
    static OmniEffect* Make(FieldObject& source, const SingularityTrigger& singularity,
                            const Color* color);
    void dispose() override;
    std::string className() const override { return "match3::OmniEffect"; }

protected:
    friend class kestrel::FreeList<OmniEffect>;
    OmniEffect() = default;
    ~OmniEffect() override = default;

    const char* kind() const override { return "Omni"; }
};

// The tint's singularity. Pooled.
class TintEffect final : public SingularityEffect {
public:
    static TintEffect* Make(FieldObject& source, const SingularityTrigger& singularity,
                            const Color* color);
    void dispose() override;
    std::string className() const override { return "match3::TintEffect"; }

protected:
    friend class kestrel::FreeList<TintEffect>;
    TintEffect() = default;
    ~TintEffect() override = default;

    const char* kind() const override { return "Tint"; }
};

}  // namespace match3
