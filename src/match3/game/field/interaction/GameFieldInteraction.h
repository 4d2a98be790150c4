#pragma once
// The input router of one field: it owns the touch and key listeners of the field's view,
// follows at most one touch at a time, turns its positions into board coordinates and hands
// it to one interaction mode (the swap mode, or the mode of the selected booster). It keeps
// the booster selection, the swap lock of hard tutorial hints and the player's think times
// (MoveTimings): each activation starts a measurement, the first move made after it ends it.
//
// Active while the field is interactive and has a live board; a mode is current only while
// active. The end and the cancel of the tracked touch are heard at the view's root, so they
// arrive wherever the finger is released; a view that is not under a stage (its own root)
// takes no root listeners.
// A booster's mode is made the first time the booster is selected and kept for the field's
// life.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "display/tree/DisplayObject.h"
#include "display/tree/EventListener.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/game/field/callback/MoveTimings.h"
#include "match3/game/field/interaction/IFieldMoves.h"
#include "match3/game/field/interaction/SwapInteraction.h"
#include "random/JavaLCG.h"

namespace kestrel {
class UIEvent;
}

namespace match3 {

class EngineCell;
class EngineMove;
class FieldInteractionMode;
class GameConstants;
class GameField;
class GameFieldCallback;
class GameFieldView;
class IMoveFinder;

class GameFieldInteraction {
public:
    // The extra a touch-begin event carries once a mode claimed it.
    static constexpr const char* InteractProcessed = "interact-processed";
    // The name of the player's field widget: touches inside it keep a selected booster.
    static constexpr const char* PrimaryFieldName = "primary_field";
    // Board coordinates beyond this magnitude never map to a cell.
    static constexpr double MaxCoordinate = 1000000000;
    // The developer key that plays the best move.
    static constexpr uint32_t BestMoveKey = 13;

    explicit GameFieldInteraction(GameField& field);
    ~GameFieldInteraction();
    GameFieldInteraction(const GameFieldInteraction&) = delete;
    GameFieldInteraction& operator=(const GameFieldInteraction&) = delete;

    // Takes the field's view as the source of touches (the view is the hit target of every
    // touch over it, its children are not tested) and, in developer builds, of keys. Once,
    // when the field starts; the view must outlive the router or be disposed before it.
    void attachView(GameFieldView& view);
    // Makes the think-time measurement over the callback table.
    void initialize(GameFieldCallback& callback);
    void setInteractive(bool interactive);
    void setReadyForMove(bool ready);
    // Field seconds, to the current mode.
    void update(double dt);
    // Selects, changes or clears ("" clears) the booster; an id that names no booster raises
    // "Unknown booster: " and the id, with nothing changed. Ignored while swaps are locked,
    // while the presenter would not take a swap, while the engine does not wait for a move, or
    // while inactive.
    void clickBooster(const std::string& booster);
    // A touch start or move that landed on something drawn over the board which lets touches
    // through (a light speech bubble): the start is the board's where it lies over the view,
    // the moves are the tracked touch's as if they were over the view.
    void onTouchBeginOver(kestrel::UIEvent& event);
    void onTouchMoveOver(kestrel::UIEvent& event);
    // A mode has submitted a move: the think time ends, the booster selection is cleared and
    // the swap mode becomes current.
    void onMoveMade();
    // The active engine cell under a board point; null off the board, without an engine, and
    // for a coordinate that is not a finite number of magnitude at most MaxCoordinate.
    EngineCell* findCell(double x, double y) const;
    // A hard hint keeps only the region's cells open; the type is kept, nothing reads it.
    void lockSwap(const FieldRegion& region, const std::string& hintType);
    // The stored cells stay but are no longer consulted.
    void unlockSwap() { swapLocked_ = false; }
    // False for no cell; under a lock, whether the locked region holds the cell.
    bool isCellAvailable(const EngineCell* cell) const;
    // Every pair and every cell: a lock restricts only through isCellAvailable.
    bool isSwapAllowed(const EngineCell& /*from*/, const EngineCell& /*to*/) const { return true; }
    bool isUseAllowed(const EngineCell& /*cell*/) const { return true; }
    // The widget's size, stored; nothing depends on it.
    void resize(double width, double height);
    // Removes the booster reset listener, the root listeners and the view's listeners.
    void dispose();

    GameField& field() const { return field_; }
    // Where the modes send their moves: the field, or the receiver put in its place.
    IFieldMoves& moves() const { return *moves_; }
    // Null gives the field back.
    void setMoves(IFieldMoves* moves) { moves_ = moves ? moves : &forwarder_; }
    // Null before attachView.
    GameFieldView* view() const { return view_; }
    const GameConstants& constants() const;
    // Null before initialize.
    MoveTimings* timings() const { return timings_.get(); }
    bool interactive() const { return interactive_; }
    bool readyForMove() const { return readyForMove_; }
    bool active() const { return active_; }
    int32_t activeTouch() const { return activeTouch_; }
    // The node holding the end and cancel listeners while a touch is tracked, else null.
    kestrel::DisplayObject* root() const { return root_.get(); }
    kestrel::DisplayObject* boosterResetRoot() const { return boosterResetRoot_.get(); }
    // "" when none is selected.
    const std::string& activeBooster() const { return activeBooster_; }
    SwapInteraction& swapInteraction() { return swapInteraction_; }
    FieldInteractionMode* activeInteraction() const { return activeInteraction_; }
    bool swapLocked() const { return swapLocked_; }
    const FieldRegion& lockedFrame() const { return lockedFrame_; }
    const std::string& lockedType() const { return lockedType_; }
    double width() const { return width_; }
    double height() const { return height_; }

    // Whether the id names a booster.
    static bool IsBooster(const std::string& booster);

private:
    void synchronize();
    void activate();
    void deactivate();
    void activateMode(FieldInteractionMode* mode);
    void discardTouch();
    void changeActiveBooster(const std::string& booster);
    void addBoosterResetListener();
    void removeBoosterResetListener();
    // The booster's mode, made on first selection.
    FieldInteractionMode* boosterMode(const std::string& booster);

    void onTouchBegin(kestrel::UIEvent& event);
    void onTouchMove(kestrel::UIEvent& event);
    // The tracked touch starts or moves at a point of the view.
    void beginTouch(kestrel::UIEvent& event, double viewX, double viewY);
    void moveTouch(kestrel::UIEvent& event, double viewX, double viewY);
    void onRootTouchEnd(kestrel::UIEvent& event);
    void onRootTouchCancel(kestrel::UIEvent& event);
    void onBoosterResetTouch(kestrel::UIEvent& event);
#if defined(GEMVALE_DEVELOPER)
    void onKey(kestrel::UIEvent& event);
    EngineMove* findBestMove();
#endif

    // The field's moves' handler (handlers().moves()) behind the modes' receiver.
    class FieldForwarder final : public IFieldMoves {
    public:
        explicit FieldForwarder(GameField& field) : field_(field) {}
        bool trySwap(EngineCell& from, EngineCell& to) override;
        bool tryUse(EngineCell& cell) override;
#if defined(GEMVALE_DEVELOPER)
        bool tryDebugDestroy(EngineCell& cell, bool cascade) override;
#endif
        bool submitMove(EngineMove& move) override;
        bool tryBoosterHammer(int32_t row, int32_t column) override;
        bool tryBoosterCross(int32_t row, int32_t column) override;
        bool tryBoosterMallet(int32_t row, int32_t column) override;
        bool tryBoosterFrogLine(int32_t row, int32_t column) override;
        bool tryBoosterWand(int32_t row, int32_t column) override;
        bool tryBoosterShuffle() override;
        bool tryBoosterHand(EngineCell& source, EngineCell& target) override;
        void onBoosterSelected(const std::string& booster) override;

    private:
        GameField& field_;
    };

    GameField& field_;
    FieldForwarder forwarder_{field_};
    IFieldMoves* moves_ = &forwarder_;
    GameFieldView* view_ = nullptr;
    std::unique_ptr<MoveTimings> timings_;
    bool interactive_ = false;
    bool readyForMove_ = false;
    bool active_ = false;
    int32_t activeTouch_ = -1;
    kestrel::DisplayObjectRef root_;
    kestrel::DisplayObjectRef boosterResetRoot_;
    std::string activeBooster_;
    SwapInteraction swapInteraction_;
    FieldInteractionMode* activeInteraction_ = nullptr;
    std::map<std::string, std::unique_ptr<FieldInteractionMode>> boosterInteractions_;
    bool swapLocked_ = false;
    FieldRegion lockedFrame_;
    std::string lockedType_;
    std::unique_ptr<IMoveFinder> moveFinder_;
    kestrel::JavaLCG rng_;
    double width_ = 0;
    double height_ = 0;

    kestrel::EventListenerPtr touchBegin_;
    kestrel::EventListenerPtr touchMove_;
    kestrel::EventListenerPtr touchEnter_;
    kestrel::EventListenerPtr touchLeave_;
    kestrel::EventListenerPtr keyboard_;
    kestrel::EventListenerPtr rootTouchEnd_;
    kestrel::EventListenerPtr rootTouchCancel_;
    kestrel::EventListenerPtr boosterReset_;
};

}  // namespace match3
