#pragma once
// The views of the plain coloured chip and of the three standard bonuses that carry a colour:
// normal (plain chips, and magic chips), bomb, line (horizontal or vertical) and mine. Each
// draws, in order: the bubble's back, its picture (the plain chip's inside the bubble's
// contents matrix, so it wobbles with the bubble; the bonuses' unmoved), the bubble's front
// and shines. The picture comes from the fish set for a fish chip on a field without the
// bubble override, from the regular set otherwise; in it from the kind's list (a line's by
// its direction), at the colour. A colour without a picture (a super-coloured bomb, a
// colourless chip) draws the field's fallback. Each kind keeps a pool of its own; dispose
// gives the view back ("double free" for one already given back), clone makes a new view of
// the same kind, colour, direction and current fish flag. Off a field nothing is drawn.

#include "match3/game/field/chip/ChipViewMundane.h"
#include "match3/game/field/resources/MundaneChipResources.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Direction;

// The shared part of the four kinds: the colour and the drawing steps.
class ChipViewColored : public ChipViewMundane {
public:
    const Color* getColor() const override { return color_; }
    void paint(const Color& color) override { color_ = &color; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;

protected:
    ChipViewColored() = default;
    ~ChipViewColored() override = default;

    void initializeColored(const Color* color, bool fish);
    // The kind's list in a picture set.
    virtual const MundaneChipResources::ChipList& pictures(
        const MundaneChipResources& set) const = 0;
    virtual const char* kindName() const = 0;
    // Whether the picture wobbles with the bubble's contents (the plain chip only).
    virtual bool wobbles() const { return false; }

    const Color* color_ = nullptr;
};

class ChipViewNormal final : public ChipViewColored {
public:
    // The colour may be none (a chip shown before it got one): it draws the fallback.
    static ChipViewNormal* Make(const Color* color, bool fishy);
    static ChipViewNormal* Make(const Color& color, bool fishy) { return Make(&color, fishy); }

    ObjectView* clone() const override;
    void dispose() override;

protected:
    const MundaneChipResources::ChipList& pictures(const MundaneChipResources& set) const override {
        return set.normalChips;
    }
    const char* kindName() const override { return "ChipViewNormal"; }
    bool wobbles() const override { return true; }

private:
    friend class kestrel::FreeList<ChipViewNormal>;
    ChipViewNormal() = default;
    ~ChipViewNormal() override = default;
};

class ChipViewBomb final : public ChipViewColored {
public:
    static ChipViewBomb* Make(const Color* color, bool fishy);

    ObjectView* clone() const override;
    void dispose() override;

protected:
    const MundaneChipResources::ChipList& pictures(const MundaneChipResources& set) const override {
        return set.bombChips;
    }
    const char* kindName() const override { return "ChipViewBomb"; }

private:
    friend class kestrel::FreeList<ChipViewBomb>;
    ChipViewBomb() = default;
    ~ChipViewBomb() override = default;
};

class ChipViewMine final : public ChipViewColored {
public:
    static ChipViewMine* Make(const Color* color, bool fishy);

    ObjectView* clone() const override;
    void dispose() override;

protected:
    const MundaneChipResources::ChipList& pictures(const MundaneChipResources& set) const override {
        return set.mineChips;
    }
    const char* kindName() const override { return "ChipViewMine"; }

private:
    friend class kestrel::FreeList<ChipViewMine>;
    ChipViewMine() = default;
    ~ChipViewMine() override = default;
};

class ChipViewLine final : public ChipViewColored {
public:
    static ChipViewLine* Make(const Color* color, const Direction& direction, bool fishy);

    const Direction& direction() const { return *direction_; }
    ObjectView* clone() const override;
    void dispose() override;

protected:
    const MundaneChipResources::ChipList& pictures(const MundaneChipResources& set) const override;
    const char* kindName() const override { return "ChipViewLine"; }

private:
    friend class kestrel::FreeList<ChipViewLine>;
    ChipViewLine() = default;
    ~ChipViewLine() override = default;

    const Direction* direction_ = nullptr;
};

}  // namespace match3
