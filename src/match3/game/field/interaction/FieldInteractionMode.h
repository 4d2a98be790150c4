#pragma once
// One way of reading the player's touches on a field (swaps, or a selected booster). The
// router hands the current mode its tracked touch in board coordinates and the frame time;
// every operation does nothing in the base. The enter, leave and passive hooks are part of
// the set but the router never calls them.

namespace match3 {

class GameConstants;
class GameField;
class GameFieldInteraction;
class GameFieldView;

class FieldInteractionMode {
public:
    explicit FieldInteractionMode(GameFieldInteraction& parent) : parent_(parent) {}
    virtual ~FieldInteractionMode() = default;
    FieldInteractionMode(const FieldInteractionMode&) = delete;
    FieldInteractionMode& operator=(const FieldInteractionMode&) = delete;

    virtual void activate() {}
    virtual void deactivate() {}
    // True when the mode claims the touch.
    virtual bool onTouchBegin(double /*x*/, double /*y*/) { return false; }
    virtual void onTouchEnd(double /*x*/, double /*y*/) {}
    virtual void onTouchCancel() {}
    virtual void onTouchMove(double /*x*/, double /*y*/) {}
    virtual void onTouchLeave() {}
    virtual void onTouchEnter(double /*x*/, double /*y*/) {}
    virtual void onPassiveLeave() {}
    virtual void onPassiveEnter(double /*x*/, double /*y*/) {}
    virtual void onPassiveMove(double /*x*/, double /*y*/) {}
    // Field seconds.
    virtual void update(double /*dt*/) {}

    GameFieldInteraction& parent() const { return parent_; }
    GameField& field() const;
    // Null before the field is started.
    GameFieldView* view() const;
    const GameConstants& constants() const;

private:
    GameFieldInteraction& parent_;
};

}  // namespace match3
