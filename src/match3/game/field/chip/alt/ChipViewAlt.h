#pragma once
// The views of the alternate bonus set (mine, line, bomb, omni): each shows a looping particle
// effect made from an idle template of the field resources ("AltMine_idle", "AltLineH_idle" or
// "AltLineV_idle", "AltBomb_idle", "AltOmni_idle"). The view owns one running instance of the
// template, advanced by update and drawn at the view's transform; a clone starts an instance
// of its own from the beginning. A theme without the idle effect gives no template: such a
// view draws nothing. The views carry no colour. Each kind keeps a pool of its own; dispose
// disposes the instance, lets the template go and gives the view back ("double free" for one
// already given back).

#include <memory>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/ChipView.h"

namespace kestrel {
class ParticleEffectTemplate;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class Direction;

class ChipViewAlt : public ChipView {
public:
    using Template = std::shared_ptr<const kestrel::ParticleEffectTemplate>;

    const Template& idleTemplate() const { return template_; }
    // The running instance; none without a template.
    kestrel::DisplayObject* particles() const { return instance_.get(); }

    void update(double dt) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;

protected:
    ChipViewAlt() = default;
    ~ChipViewAlt() override = default;

    void initializeAlt(Template idle);
    void releaseAlt();

private:
    Template template_;
    kestrel::DisplayObjectRef instance_;
};

template <class Kind>
class PooledAltView : public ChipViewAlt {
public:
    void dispose() override;

protected:
    static Kind* Take(Template idle);
};

class ChipViewAltMine final : public PooledAltView<ChipViewAltMine> {
public:
    static ChipViewAltMine* Make(Template idle) { return Take(std::move(idle)); }
    ObjectView* clone() const override { return Make(idleTemplate()); }

private:
    friend class kestrel::FreeList<ChipViewAltMine>;
    ChipViewAltMine() = default;
    ~ChipViewAltMine() override = default;
};

class ChipViewAltBomb final : public PooledAltView<ChipViewAltBomb> {
public:
    static ChipViewAltBomb* Make(Template idle) { return Take(std::move(idle)); }
    ObjectView* clone() const override { return Make(idleTemplate()); }

private:
    friend class kestrel::FreeList<ChipViewAltBomb>;
    ChipViewAltBomb() = default;
    ~ChipViewAltBomb() override = default;
};

class ChipViewAltOmni final : public PooledAltView<ChipViewAltOmni> {
public:
    static ChipViewAltOmni* Make(Template idle) { return Take(std::move(idle)); }
    ObjectView* clone() const override { return Make(idleTemplate()); }

private:
    friend class kestrel::FreeList<ChipViewAltOmni>;
    ChipViewAltOmni() = default;
    ~ChipViewAltOmni() override = default;
};

class ChipViewAltLine final : public PooledAltView<ChipViewAltLine> {
public:
    static ChipViewAltLine* Make(const Direction& direction, Template idle);
    const Direction& direction() const { return *direction_; }
    ObjectView* clone() const override { return Make(*direction_, idleTemplate()); }

private:
    friend class kestrel::FreeList<ChipViewAltLine>;
    ChipViewAltLine() = default;
    ~ChipViewAltLine() override = default;

    const Direction* direction_ = nullptr;
};

}  // namespace match3
