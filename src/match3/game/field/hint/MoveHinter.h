#pragma once
// The move provider of a field's hint scheduler. While the field waits for a move it searches
// the board for moves in the background, a few finder steps a frame; when started it chooses
// one swap (the best found so far for the first hint of a wait, random ones later), asks the
// game scripts whether it is a tutorial hint and, after its delay, shows it: the moving chip
// slides toward its neighbour, the other chips of the match shake, the match's cells are
// outlined, a hand may point the way, and a hard tutorial hint darkens the rest of the board
// and keeps swaps inside the hint. Tutorial hints stay until the move or a skip and are
// reported to the screen with a hint id.
//
// The effects it keeps are field objects of the board; it listens to each of them, so one
// that leaves the field early is simply forgotten.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "fx/FXHold.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/game/field/hint/HintProvider.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace kestrel {
class DisplayTemplate;
class FXWrap;
}  // namespace kestrel

namespace match3 {

class EffectObject;
class EngineCell;
class FieldObject;
class IMoveFinder;
class InteractMoveSwap;
class ObjectView;
class TutorialHintResult;

class MoveHinter final : public HintProvider, private IFieldObjectListener {
public:
    // The hand's scale in the overlay.
    static constexpr double HandScale = 1.6875;
    // The sort layer of the outline and cell effects.
    static constexpr int32_t BorderLayer = 150;

    // A new move finder: the developers' heuristic finder while the developer flag
    // "developer" is set, else the engine's best-move finder.
    static std::unique_ptr<IMoveFinder> CreateFinder();
    // The id the screen gets for a tutorial hint: "bonus_combo" for a combo, else by the
    // tutorial id of the swap; none for an id the table does not name.
    static std::optional<std::string> HintIdOf(bool combo, std::string_view tutorialId);

    explicit MoveHinter(Hinter& owner);
    // With a finder of the caller's (not null).
    MoveHinter(Hinter& owner, std::unique_ptr<IMoveFinder> finder);
    ~MoveHinter() override;
    MoveHinter(const MoveHinter&) = delete;
    MoveHinter& operator=(const MoveHinter&) = delete;

    bool hasHint() const override { return true; }
    // 0 while the engine's hint configuration holds a request, else BaseHintDelay.
    double getFirstDelay() const override;
    double getPostDelay() const override;
    // Reseeds the scheduler's generator from the engine's and starts the search.
    void initialize() override;
    void start(bool first) override;
    bool update(double dt) override;
    // Removes the hand, then hides.
    void discard() override;
    // Stops every cell and border effect, then discards.
    void reset() override;

    // One frame of the background search: at most ceil(324 dt) + 1 finder steps.
    void passiveUpdate(double dt);
    // The current hint no longer counts down.
    void makeInfinite() { infinite_ = true; }
    // The player skipped the hint: it ends at the next update after its effect is shown, and
    // the current move's tutorial id is recorded through the field's callback.
    void skipTutorial();

    // What the current hint shows.
    double delay() const { return delay_; }
    bool shown() const { return shown_; }
    double showTime() const { return showTime_; }
    bool priority() const { return priority_; }
    EngineCell* moveCell() const { return moveCell_; }
    EngineCell* stayCell() const { return stayCell_; }
    bool infinite() const { return infinite_; }
    bool highlight() const { return highlight_; }
    bool skipped() const { return skipped_; }
    const std::optional<std::string>& hintId() const { return hintId_; }
    const std::optional<std::string>& hintType() const { return hintType_; }
    kestrel::DisplayObject* hintChip1() const { return hintChip1_.get(); }
    kestrel::DisplayObject* hintChip2() const { return hintChip2_.get(); }
    const TutorialHintResult& tutorial() const { return *tutorial_; }
    const std::vector<EngineCell*>& outlineCells() const { return outlineCells_; }
    const std::vector<EngineCell*>& shakeCells() const { return shakeCells_; }
    const std::vector<EffectObject*>& borders() const { return borders_; }
    kestrel::DisplayObject* handEffect() const { return handEffect_.get(); }
    IMoveFinder& finder() const { return *hintFinder_; }

private:
    // An animation started on an object, held by a handle (the wrap's free list may hand the
    // wrap out again for a later animation once this one ended).
    struct Running {
        FieldObject* object = nullptr;
        kestrel::FXHold<kestrel::FXWrap> fx;
    };

    void hide();
    void chooseMove();
    void comboHint(EngineCell& from, EngineCell& to);
    void matchHint(EngineCell& from, EngineCell& to);
    void makeEffect();
    void makeHand(EngineCell& moving, EngineCell& staying);
    void removeHand();
    // Stops every cell and border effect and lets it go.
    void stopBorders();
    // A field effect of the template at the cell's place, kept in borders.
    EffectObject* placeEffect(const std::shared_ptr<const kestrel::DisplayTemplate>& effect,
                              double x, double y);
    void finishRunning(Running& running);
    // The place of the cell's field object (the cell's own place without one).
    void cellPosition(const EngineCell& cell, double& x, double& y) const;
    kestrel::DisplayObjectRef chipPicture(const EngineCell& cell) const;
    FieldObject* chipObject(const EngineCell& cell) const;
    void watch(FieldObject& object);
    // Stops listening to every object of the hint: its animations and effects are over.
    void forgetWatched();

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

    double delay_ = 0;
    bool shown_ = false;
    double showTime_ = 0;
    bool priority_ = true;
    EngineCell* moveCell_ = nullptr;
    EngineCell* stayCell_ = nullptr;
    Running moveFX_;
    kestrel::DisplayObjectRef handEffect_;
    std::unique_ptr<IMoveFinder> hintFinder_;
    bool infinite_ = false;
    bool highlight_ = false;
    bool skipped_ = false;
    std::optional<std::string> hintId_;
    std::optional<std::string> hintType_;
    kestrel::DisplayObjectRef hintChip1_;
    kestrel::DisplayObjectRef hintChip2_;
    const TutorialHintResult* tutorial_;
    std::vector<EngineCell*> outlineCells_;
    std::vector<EngineCell*> shakeCells_;
    std::vector<Running> shakeFXes_;
    std::vector<EffectObject*> borders_;
    // The chosen swap's evaluation, reused from hint to hint.
    InteractEvaluation evaluation_;
    // The objects listened to, each once.
    std::vector<FieldObject*> watched_;

    // The cells of a hard hint while it is set up.
    static FieldRegion region_;
};

}  // namespace match3
