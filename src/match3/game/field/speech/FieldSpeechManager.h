#pragma once
// The speech bubbles of a field's level script, the field side of the engine's speech holder.
//
// Light and modal bubbles are queued, oldest first, and the first one is the one shown; a
// sticky bubble (at most one) shows whenever nothing else is queued and only the scripts
// replace or remove it. While a modal bubble is queued the field does not advance its engine
// and the board refuses touches. The bubble on screen is a SpeechObject in the overlay's field
// layer, so it stands above the highlight shadow and follows the board; a dead one leaves at
// the manager's next update, at most one bubble changing per frame, and only then does the
// block lift, so the touch that dismisses a modal bubble is swallowed too. Bubbles that have
// no overlay or view to show in (the overlay went with its screen) are dropped with a warning
// at the next update rather than holding the engine.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class UIEvent;
}

namespace match3 {

class GameField;
class GameFieldInteraction;
class GameFieldResources;
class GameFieldView;
class SpeechInfo;
class SpeechPositionBase;

// One queued or sticky request (pooled). It holds a reference on the engine's speech position
// from Make to dispose.
class SpeechBubble {
public:
    static SpeechBubble* Make(const SpeechInfo& info, bool modal);
    void dispose();

    // Markup; a leading "#" makes the rest a text key, looked up when the bubble is shown.
    std::string message;
    // Absolute or anchored; none places the bubble in the middle of the band.
    SpeechPositionBase* position = nullptr;
    bool modal = false;
};

// The visible bubble: a white rounded box around the message's text, fading in, staying until
// skipped and fading out. The record is pooled; its display node is made anew for each bubble,
// since a disposed display node never comes back.
class SpeechObject {
public:
    // The name of the bubble's display node: a touch on it is not a touch off the board.
    static constexpr const char* NodeName = "speech_bubble";
    // Height of the band, centred on the field widget, in which bubbles are placed.
    static constexpr double FieldHeight = 1080;
    // The area the message is laid out in before it is measured.
    static constexpr double MessageWidth = 920;
    static constexpr double MessageHeight = 300;
    static constexpr double TextPadding = 8;
    static constexpr double BackgroundPadding = 32;
    static constexpr double CornerRadius = 16;
    static constexpr uint32_t BackgroundColor = 0xFFFFFF;

    static constexpr int32_t StatusNone = 0;
    static constexpr int32_t StatusAppear = 1;
    static constexpr int32_t StatusStay = 2;
    static constexpr int32_t StatusDisappear = 3;
    static constexpr int32_t StatusDead = 4;

    // A record from the pool laid out for the bubble: the message (translated after a "#"),
    // measured in the message area, the box around it and its place in the view's band.
    static SpeechObject* Make(GameFieldResources& resources, GameFieldView& view,
                              const SpeechBubble& bubble, bool sticky);

    // The centre's height for a bubble of height h at an absolute position, held inside the
    // band.
    static double PlaceAbsolute(double h, double fieldPoint, double speechPoint);
    // The centre's height for a bubble of height h beside an anchor whose top row's top edge
    // is top and bottom row's bottom edge is bottom (both from the band's middle), with the
    // margin and the largest gap.
    static double PlaceAnchored(double h, double top, double bottom, int32_t align, double margin,
                                double gap);

    // A touch start on the bubble asks it to skip. A light bubble also hands its touches (the
    // start where it lies over the board, and the moves) to the board, so that a swipe that
    // starts on it swaps; a modal one keeps them. None: the bubble keeps every touch.
    void passTouchesTo(GameFieldInteraction* board) { board_ = board; }

    // Ignored on a sticky bubble, on an appearing light one and once skipping.
    void trySkip();
    // Starts the fade-out whatever the bubble is, unless it is already going.
    void forceSkip();
    bool isDead() const { return status_ == StatusDead; }
    // Removes the node from its parent, disposes it and returns the record to the pool.
    void dispose();

    // The frame's step of the fades, with the display tree's frame time.
    void update(double dt);

    kestrel::DisplayObject& node() const { return *node_; }
    int32_t status() const { return status_; }
    double timer() const { return timer_; }
    double opacity() const { return opacity_; }
    bool takesTouches() const { return takesTouches_; }
    bool modal() const { return modal_; }
    // The shown text (after the key lookup) and the bubble's height.
    const std::string& text() const { return text_; }
    double bubbleHeight() const { return height_; }

    // Shown by the manager while nothing else is queued; never skipped by touches.
    bool sticky = false;

private:
    void layOut(GameFieldResources& resources, GameFieldView& view, const SpeechBubble& bubble);
    void skip();
    void setOpacity(double opacity);
    void onTouchBegin(kestrel::UIEvent& event);
    void onTouchMove(kestrel::UIEvent& event);

    kestrel::DisplayObjectRef node_;
    GameFieldInteraction* board_ = nullptr;
    std::string text_;
    double height_ = 0;
    int32_t status_ = StatusNone;
    double timer_ = 0;
    double appearTime_ = 0;
    double disappearTime_ = 0;
    double opacity_ = 0;
    bool modal_ = false;
    bool takesTouches_ = false;
};

class FieldSpeechManager {
public:
    explicit FieldSpeechManager(GameField& field) : field_(field) {}
    FieldSpeechManager(const FieldSpeechManager&) = delete;
    FieldSpeechManager& operator=(const FieldSpeechManager&) = delete;
    ~FieldSpeechManager() { reset(); }

    // Queues a bubble of the speech (a modal one blocks at once), then forces the next speech.
    void addLight(const SpeechInfo& info);
    void addModal(const SpeechInfo& info);
    // Replaces the sticky bubble, then forces the next speech.
    void addSticky(const SpeechInfo& info);
    // A shown sticky bubble fades out; the sticky bubble goes.
    void clearSticky();
    // Keeps only the first queued bubble, drops the sticky one and asks the shown one to skip;
    // blocked stays as it was until the shown one has died.
    void clearAll();
    // Everything goes at once, without fading; nothing blocks.
    void reset();
    // reset, then the engine's sticky speech, when it has one.
    void reloadFromEngine();
    // Once a frame with the field time: a dead bubble leaves and the next one shows.
    void update(double dt);
    bool isBlocking() const { return blocked_; }
    // Asks the shown bubble to skip; false while blocked (the touch must not reach the board).
    bool onTouched();

    size_t queued() const { return queue_.size(); }
    const std::deque<SpeechBubble*>& queue() const { return queue_; }
    const SpeechBubble* stickyBubble() const { return sticky_; }
    SpeechObject* shown() const { return shown_; }
    bool shownIsSticky() const { return shown_ && shownSticky_; }

private:
    void enqueue(const SpeechInfo& info, bool modal);
    void forceNext();
    void showNext();
    void disposeShown();

    GameField& field_;
    SpeechBubble* sticky_ = nullptr;
    std::deque<SpeechBubble*> queue_;
    SpeechObject* shown_ = nullptr;
    bool shownSticky_ = false;
    bool blocked_ = false;
};

}  // namespace match3
