#pragma once
// The views of the special chips: coin, clam, frog, snail, water fish (a bubble), food,
// character, bird, grass ball, wafer and diamond. Each draws one picture of the field's
// resources, chosen by its colour, level, type, state or open flag (the frog two: its body,
// then its tongue); none has a fish flag or a bubble. Each kind keeps a pool of its own;
// dispose gives the view back ("double free" for one already given back), clone makes a new
// view from the current parameters (a coin's clone lies still with its shadow). Values come
// from level files: a level past the pictures draws the last one, a colour without a picture
// the field's fallback (ChipPictures). Off a field nothing is drawn.
//
// The coin spins when it flies off as a pickup: beginFlyOut gives it a starting torque of
// TorqueMin + sin(PhaseTravelSpeed × globalPhase + column − row) × (TorqueMax − TorqueMin), so
// coins on one diagonal spin alike; each update grows the spin phase by (ConstantTorque +
// torque) × dt, then the torque decays to max(0, torque × TorqueDecayLinear^dt −
// TorqueDecayConstant × dt). With n frames "ChipCoin_anim_" 1 to n it shows frame
// (n − k mod n) mod n, k = floor(phase × SpinsPerSecond × n): the frames play backwards from
// the first. A theme without frames spins as the still coin.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/ChipView.h"

namespace kestrel {
class DisplayObject;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoinResources;

// The pool and dispose shared by the kinds.
template <class Kind>
class PooledChipView : public ChipView {
public:
    void dispose() override;

protected:
    static Kind* Take();
};

class ChipViewCoin final : public PooledChipView<ChipViewCoin> {
public:
    static constexpr double SpinsPerSecond = 1.3;
    static constexpr double ConstantTorque = 1;
    static constexpr double TorqueDecayLinear = 0.2;
    static constexpr double TorqueDecayConstant = 0.3;
    static constexpr double TorqueMin = 3;
    static constexpr double TorqueMax = 4;
    static constexpr double PhaseTravelSpeed = 3;

    // The resources may be none (a coin shown without a field): it draws nothing.
    static ChipViewCoin* Make(CoinResources* resources);

    // Starts the spin, for the cell the coin flies from, at the engine time in seconds.
    void beginFlyOut(int32_t row, int32_t col, double globalPhase);
    void update(double dt) override;
    // The frame a spinning coin shows among `frames`, -1 without frames.
    int32_t frameIndex(int32_t frames) const;

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

    CoinResources* resources = nullptr;
    bool spinning = false;
    double spinPhase = 0;
    bool hasShadow = true;
    double torque = 0;

private:
    friend class kestrel::FreeList<ChipViewCoin>;
    ChipViewCoin() = default;
    ~ChipViewCoin() override = default;
};

class ChipViewClam final : public PooledChipView<ChipViewClam> {
public:
    static ChipViewClam* Make(bool open);
    void setOpen(bool flag) { open = flag; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(open); }

    bool open = false;

private:
    friend class kestrel::FreeList<ChipViewClam>;
    ChipViewClam() = default;
    ~ChipViewClam() override = default;
};

class ChipViewFrog final : public PooledChipView<ChipViewFrog> {
public:
    static ChipViewFrog* Make(const Color* color, int32_t trait, int32_t level);
    const Color* getColor() const override { return color; }
    void paint(const Color& c) override { color = &c; }
    void decreaseLevel() { --level; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(color, trait, level); }

    const Color* color = nullptr;
    int32_t trait = 0;
    int32_t level = 0;

private:
    friend class kestrel::FreeList<ChipViewFrog>;
    ChipViewFrog() = default;
    ~ChipViewFrog() override = default;
};

class ChipViewSnail final : public PooledChipView<ChipViewSnail> {
public:
    static ChipViewSnail* Make(const Color* color);
    const Color* getColor() const override { return color; }
    void paint(const Color& c) override { color = &c; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(color); }

    const Color* color = nullptr;

private:
    friend class kestrel::FreeList<ChipViewSnail>;
    ChipViewSnail() = default;
    ~ChipViewSnail() override = default;
};

// The water fish, drawn as a bubble.
class ChipViewBubble final : public PooledChipView<ChipViewBubble> {
public:
    static ChipViewBubble* Make(const Color* color);
    const Color* getColor() const override { return color; }
    void paint(const Color& c) override { color = &c; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(color); }

    const Color* color = nullptr;

private:
    friend class kestrel::FreeList<ChipViewBubble>;
    ChipViewBubble() = default;
    ~ChipViewBubble() override = default;
};

class ChipViewFood final : public PooledChipView<ChipViewFood> {
public:
    static ChipViewFood* Make(int32_t level);
    void decreaseLevel() { --level; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(level); }

    int32_t level = 0;

private:
    friend class kestrel::FreeList<ChipViewFood>;
    ChipViewFood() = default;
    ~ChipViewFood() override = default;
};

// Drawn above resting chips (412); the chip-view layer rule still takes precedence.
class ChipViewCharacter final : public PooledChipView<ChipViewCharacter> {
public:
    static ChipViewCharacter* Make();
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }

private:
    friend class kestrel::FreeList<ChipViewCharacter>;
    ChipViewCharacter() = default;
    ~ChipViewCharacter() override = default;
};

// State 0 awake, 1 sleepy; default layer 404.
class ChipViewBird final : public PooledChipView<ChipViewBird> {
public:
    static ChipViewBird* Make(int32_t state);
    void decreaseLevel(int32_t shown) { state = shown; }
    void restoreLevel(int32_t shown) { state = shown; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(state); }

    int32_t state = 0;

private:
    friend class kestrel::FreeList<ChipViewBird>;
    ChipViewBird() = default;
    ~ChipViewBird() override = default;
};

class ChipViewGrassBall final : public PooledChipView<ChipViewGrassBall> {
public:
    // "" for type 0, "Double" for 1, "Pink" for 2; another type raises "Unknown grass ball
    // type".
    static std::string GetNameOfType(int32_t type);

    static ChipViewGrassBall* Make(int32_t type, int32_t level);
    void decreaseLevel() { --level; }
    // Another type draws the fallback picture.
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(type, level); }

    int32_t type = 0;
    int32_t level = 0;

private:
    friend class kestrel::FreeList<ChipViewGrassBall>;
    ChipViewGrassBall() = default;
    ~ChipViewGrassBall() override = default;
};

class ChipViewWafer final : public PooledChipView<ChipViewWafer> {
public:
    static ChipViewWafer* Make(int32_t level);
    void decreaseLevel() { --level; }
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(level); }

    int32_t level = 0;

private:
    friend class kestrel::FreeList<ChipViewWafer>;
    ChipViewWafer() = default;
    ~ChipViewWafer() override = default;
};

class ChipViewDiamond final : public PooledChipView<ChipViewDiamond> {
public:
    static ChipViewDiamond* Make();
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }

private:
    friend class kestrel::FreeList<ChipViewDiamond>;
    ChipViewDiamond() = default;
    ~ChipViewDiamond() override = default;
};

}  // namespace match3
