#pragma once
// A dog on the board: its idle picture, or one of five animations chosen by a small timed
// state machine that the presenter starts each time the dog begins to eat a chain (opening,
// chewing, back to idle; a further chain while chewing opens the mouth again). The sausages
// it eats are DogSausageObjects.

#include <cstdint>
#include <optional>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverDog;

class DogView final : public CellLayerView {
public:
    static constexpr const char* EffectPrefix = "GameField.Effects.";

    static DogView* Make();

    // Releases the current animation, then, with a name, makes the particle effect of the
    // display symbol EffectPrefix + name straight from the display collection; a missing
    // symbol (warned by the collection) leaves none, so the idle picture shows.
    void setEffect(GameField& field, const char* name);
    kestrel::DisplayObject* effect() const { return effect_.get(); }

    void updateCellLayerView(GameField& field, double dt) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void destroy() override;
    void dispose() override;

private:
    friend class kestrel::FreeList<DogView>;
    DogView() = default;
    ~DogView() override = default;

    kestrel::DisplayObjectRef effect_;
};

class DogObject final : public CellLayerObject {
public:
    static constexpr int32_t StateIdle = 0;
    static constexpr int32_t StateIdleToMouthOpen = 1;
    static constexpr int32_t StateMouthOpenToChewing = 3;
    static constexpr int32_t StateChewing = 4;
    static constexpr int32_t StateChewingToMouthOpen = 5;
    static constexpr int32_t StateChewingToIdle = 6;

    static DogObject* Make(CoverDog& cover);
    // The animation of a state, or null for idle (and for the missing state 2).
    static const char* Animation(int32_t state);

    // The dog starts eating a chain; isFirst for the first feeding of a run.
    void openMouth(bool isFirst);
    // The base update, then the timers.
    void update(double dt) override;
    void dispose() override;

    CoverDog* cover() const { return cover_; }
    int32_t state() const { return state_; }
    const std::optional<double>& timer() const { return timer_; }
    DogView* dogView() const;

    std::string className() const override { return "match3::DogObject"; }

private:
    friend class kestrel::FreeList<DogObject>;
    DogObject() = default;
    ~DogObject() override = default;

    // Enters the state (again, restarting its animation) with the timer.
    void enter(int32_t state, std::optional<double> timer);

    CoverDog* cover_ = nullptr;
    int32_t state_ = StateIdle;
    std::optional<double> timer_;
};

}  // namespace match3
