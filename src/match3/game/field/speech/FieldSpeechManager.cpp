/*
 * Shows speech bubbles over the game field one at a time, with queued bubbles going before a
 * single sticky one. A SpeechBubble holds a request, while a SpeechObject is its visible form,
 * whose display node steps the fades. The manager's update waits for the shown object to die,
 * removes its request from the queue and shows the next. A queued request stays at the front while
 * it is on screen, and shownSticky_ records whether the shown object came from the queue or from
 * sticky_. blocked_ is set while a modal request is waiting or showing, and onTouched reports it
 * to the caller.
 */
#include "match3/game/field/speech/FieldSpeechManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/events/UIEvent.h"
#include "display/shape/RoundRect.h"
#include "display/text/Text.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "math/AABB.h"
#include "text/TextManager.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr const char* LogSender = "match3";

kestrel::FreeList<SpeechBubble>& BubblePool() {
    return kestrel::FreeList<SpeechBubble>::Shared();
}

kestrel::FreeList<SpeechObject>& ObjectPool() {
    return kestrel::FreeList<SpeechObject>::Shared();
}

// The bubble's display node: its own update steps the record's fades.
class SpeechNode final : public kestrel::DisplayObject {
public:
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override {
        // The node can outlive its record, which calls forget when it is disposed; from then on
        // updates do nothing.
        if (owner_)
            owner_->update(dt);
    }
    void forget() { owner_ = nullptr; }

protected:
    explicit SpeechNode(SpeechObject* owner) : owner_(owner) {}
    friend class kestrel::DisplayObject;

private:
    SpeechObject* owner_;
};

}  // namespace

SpeechBubble* SpeechBubble::Make(const SpeechInfo& info, bool modal) {
    SpeechBubble* bubble = BubblePool().Take();
    bubble->message = info.message();
    bubble->position = info.position();
    // The bubble may wait in the queue long after the info is gone, so it takes its own reference,
    // which dispose gives back. A null position is allowed and ends up centred by layOut.
    if (bubble->position)
        bubble->position->addRef();
    bubble->modal = modal;
    return bubble;
}

void SpeechBubble::dispose() {
    if (!kestrel::FreeList<SpeechBubble>::isLive(this))
        throw kestrel::Error("double free");
    message.clear();
    // Emptied before the pool gets the bubble back, so the next user does not inherit a position.
    if (SpeechPositionBase* held = std::exchange(position, nullptr))
        held->removeRef();
    BubblePool().Give(this);
}

SpeechObject* SpeechObject::Make(GameFieldResources& resources, GameFieldView& view,
                                 const SpeechBubble& bubble, bool sticky) {
    SpeechObject* object = ObjectPool().Take();
    object->sticky = sticky;
    object->modal_ = bubble.modal;
    object->layOut(resources, view, bubble);
    return object;
}

// Builds the node, measures the text, fits the box to it and then picks the height on screen. Text
// and box are centred on the node's origin, so the y found at the end is the middle of the bubble.
void SpeechObject::layOut(GameFieldResources& resources, GameFieldView& view,
                          const SpeechBubble& bubble) {
    // A leading # marks a text key: "#intro.hello" is translated from "intro.hello", while other
    // messages are shown as they are.
    text_ = !bubble.message.empty() && bubble.message.front() == '#'
                ? kestrel::TextManager::Instance().translate(bubble.message.substr(1), nullptr)
                : bubble.message;
    node_ = kestrel::DisplayObject::Make<SpeechNode>(this);
    node_->setName(NodeName);
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(resources.speechBubbleStyle,
                                                            MessageWidth, MessageHeight);
    text->setHTMLText(text_);
    kestrel::AABB bounds;
    // Measured while the text still has its full message size, so that lines wrap at MessageWidth.
    // Only afterwards is the text shrunk to what it occupies.
    text->getTextBounds(bounds);
    const double w = bounds.width(), h = bounds.height();
    const double textWidth = w + TextPadding, textHeight = h + TextPadding;
    const double boxWidth = textWidth + BackgroundPadding,
                 boxHeight = textHeight + BackgroundPadding;
    text->resize(textWidth, textHeight);
    text->transform().setPosition(-textWidth / 2, -textHeight / 2);
    auto box =
        kestrel::DisplayObject::Make<kestrel::RoundRect>(boxWidth, boxHeight, BackgroundColor);
    box->setRadius(CornerRadius);
    box->transform().setPosition(-boxWidth / 2, -boxHeight / 2);
    node_->appendChild(box.get());
    node_->appendChild(text.get());
    // Kept for the placement below, which needs the outer height including both paddings.
    height_ = boxHeight;

    status_ = StatusAppear;
    timer_ = 0;
    // Needs node_, so it must come after the node is made. The bubble starts invisible and is
    // faded in by update.
    setOpacity(0);
    takesTouches_ = true;
    node_->setHitEnabled(true);
    node_->setHitChildren(true);
    appearTime_ = resources.gameConstants.SpeechAppearTime;
    disappearTime_ = resources.gameConstants.SpeechDisappearTime;
    node_->addListener(
        kestrel::UIEvent::TouchBegin,
        kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onTouchBegin(e); }));
    node_->addListener(
        kestrel::UIEvent::TouchMove,
        kestrel::EventListener::Make([this](kestrel::UIEvent& e) { onTouchMove(e); }));

    double y = 0;
    if (const auto* absolute = dynamic_cast<const SpeechAbsPosition*>(bubble.position)) {
        y = PlaceAbsolute(height_, absolute->fieldPoint, absolute->speechPoint);
    } else if (const auto* anchor = dynamic_cast<const SpeechAnchor*>(bubble.position)) {
        // Cell edges are made relative to the view's centre, the origin the placement functions
        // use. The gap is multiplied by the content's scale so that it grows and shrinks with the
        // board.
        const double centre = view.center().transform().y();
        y = PlaceAnchored(
            height_, view.getCellTop(anchor->top) - centre,
            view.getCellBottom(anchor->bottom) - centre, anchor->align,
            resources.gameConstants.SpeechPadding,
            resources.gameConstants.SpeechOffset * view.content().transform().scaleY());
    } else {
        y = PlaceAbsolute(height_, 0, 0);
    }
    node_->transform().setPosition(0, y);
}

// Places a bubble of height h in a band of FieldHeight centred on 0. fieldPoint runs from -1 at
// the top edge to 1 at the bottom, and speechPoint picks the part of the bubble that goes there in
// the same way. Were FieldHeight 1000 and h 200, points 1 and 0 would give 500, which overflows
// the bottom by 100 and is moved to 400; points 1 and 1 give 400 directly.
double SpeechObject::PlaceAbsolute(double h, double fieldPoint, double speechPoint) {
    const double half = FieldHeight / 2;
    const double at = -(h / 2) * speechPoint + half * fieldPoint;
    // Both overflows are of the first place: for a bubble taller than the band they cancel.
    const double topOverflow = at - h / 2 + half, bottomOverflow = at + h / 2 - half;
    double y = at;
    if (topOverflow < 0)
        y -= topOverflow;
    if (bottomOverflow > 0)
        y -= bottomOverflow;
    return y;
}

// Places a bubble above or below the span from top to bottom, measured from the band's centre.
// Were FieldHeight 1000, with h 200, a span of -100 to 100, margin 10 and gap 30, both sides would
// have 400 free. AlignAuto then goes up, d is min(190, 30) = 30 and the middle lands at -100 - 30
// - 100 = -230.
double SpeechObject::PlaceAnchored(double h, double top, double bottom, int32_t align,
                                   double margin, double gap) {
    const double half = FieldHeight / 2;
    const double above = top + half, below = half - bottom;
    const bool fitsAbove = above + 2 * margin > h, fitsBelow = below + 2 * margin > h;
    // Sides that differ by less than 1 count as equal and go up, so rounding does not decide the
    // side.
    const bool upperBetter = above > below || std::abs(above - below) < 1;
    bool up = false;
    // The requested alignment counts only if both sides fit. If neither does, the roomier side is
    // taken.
    if (!fitsAbove && !fitsBelow)
        up = upperBetter;
    else if (!fitsAbove)
        up = false;
    else if (!fitsBelow)
        up = true;
    else if (align == SpeechAnchor::AlignAuto)
        up = upperBetter;
    else
        up = align == SpeechAnchor::AlignOver;
    // The distance shrinks below the gap when space is short and may turn negative, so the bubble
    // covers part of the span. With 195 free, h 200 and margin 10 it is -15, which keeps the outer
    // edge 10 inside the band.
    const double d = std::min((up ? above : below) - margin - h, gap);
    return up ? top - d - h / 2 : bottom + d + h / 2;
}

void SpeechObject::onTouchBegin(kestrel::UIEvent& event) {
    // Runs before the touch is passed on, so a touch on a light bubble both dismisses it and
    // reaches the board. A modal bubble keeps the touch to itself.
    trySkip();
    if (board_ && !modal_)
        board_->onTouchBeginOver(event);
}

void SpeechObject::onTouchMove(kestrel::UIEvent& event) {
    if (board_ && !modal_)
        board_->onTouchMoveOver(event);
}

void SpeechObject::trySkip() {
    // Sticky bubbles ignore touches, and a light one cannot be skipped while it is still fading
    // in. A modal one can be skipped at once.
    if (sticky || (status_ == StatusAppear && !modal_))
        return;
    skip();
}

void SpeechObject::forceSkip() {
    skip();
}

void SpeechObject::skip() {
    if (status_ == StatusAppear)
        // An appear time of 0 counts as fully shown: 0 / 0 would leave the bubble undying.
        timer_ = (1 - (appearTime_ > 0 ? timer_ / appearTime_ : 1)) * disappearTime_;
    else if (status_ == StatusStay)
        timer_ = 0;
    else
        return;
    status_ = StatusDisappear;
    takesTouches_ = false;
    // A fading bubble no longer takes touches, so they can reach what lies beneath it.
    node_->setHitEnabled(false);
    node_->setHitChildren(false);
}

void SpeechObject::update(double dt) {
    if (status_ == StatusAppear) {
        timer_ += dt;
        // Testing the limit first also avoids dividing by a time of 0: such a bubble is fully
        // shown on its first update. The fade-out below works the same way.
        if (timer_ >= appearTime_) {
            status_ = StatusStay;
            setOpacity(1);
        } else {
            setOpacity(timer_ / appearTime_);
        }
    } else if (status_ == StatusDisappear) {
        timer_ += dt;
        if (timer_ >= disappearTime_) {
            status_ = StatusDead;
            setOpacity(0);
        } else {
            setOpacity(1 - timer_ / disappearTime_);
        }
    }
}

void SpeechObject::setOpacity(double opacity) {
    opacity_ = opacity;
    node_->setAlpha(opacity);
}

void SpeechObject::dispose() {
    if (!kestrel::FreeList<SpeechObject>::isLive(this))
        throw kestrel::Error("double free");
    // Cuts the node's link to this record first, since the record is about to be reused and
    // another holder could still update the node.
    static_cast<SpeechNode*>(node_.get())->forget();
    // The overlay's own disposal may have taken the node with it.
    if (!node_->disposed())
        node_->dispose();
    node_.reset();
    text_.clear();
    status_ = StatusNone;
    sticky = false;
    board_ = nullptr;
    ObjectPool().Give(this);
}

void FieldSpeechManager::addLight(const SpeechInfo& info) {
    enqueue(info, false);
}

void FieldSpeechManager::addModal(const SpeechInfo& info) {
    enqueue(info, true);
}

void FieldSpeechManager::enqueue(const SpeechInfo& info, bool modal) {
    queue_.push_back(SpeechBubble::Make(info, modal));
    // Set as soon as a modal bubble is queued, even if others are shown before it.
    if (modal)
        blocked_ = true;
    forceNext();
}

void FieldSpeechManager::addSticky(const SpeechInfo& info) {
    // Only one sticky request is kept. The old one is faded out if it is on screen, and the new
    // one waits for that fade and for the queue.
    clearSticky();
    sticky_ = SpeechBubble::Make(info, false);
    forceNext();
}

void FieldSpeechManager::clearSticky() {
    if (shown_ && shownSticky_) {
        shown_->sticky = false;
        shown_->forceSkip();
    }
    if (SpeechBubble* old = std::exchange(sticky_, nullptr))
        old->dispose();
}

void FieldSpeechManager::clearAll() {
    // Keeps the front request, because it belongs to the shown bubble or is next in line, and
    // update removes it when its bubble dies.
    while (queue_.size() > 1) {
        queue_.back()->dispose();
        queue_.pop_back();
    }
    clearSticky();
    if (shown_)
        shown_->trySkip();
}

// Drops everything at once, without fades, unlike clearAll.
void FieldSpeechManager::reset() {
    if (SpeechBubble* old = std::exchange(sticky_, nullptr))
        old->dispose();
    disposeShown();
    for (SpeechBubble* bubble : queue_)
        bubble->dispose();
    queue_.clear();
    blocked_ = false;
}

void FieldSpeechManager::reloadFromEngine() {
    reset();
    if (field_.engine) {
        if (SpeechInfo* info = field_.engine->speech().stickySpeech())
            addSticky(*info);
    }
}

void FieldSpeechManager::update(double) {
    // An overlay that went (disposed with its screen) takes the shown node with it, and a bubble
    // that can never show or fade out would hold the engine for good.
    if ((!field_.overlay() || !field_.view) && (shown_ || sticky_ || !queue_.empty())) {
        kestrel::Log.warning(LogSender,
                             "the speech bubbles are dropped: the field has no "
                             "overlay or view to show them in");
        reset();
        return;
    }
    if (!shown_ || !shown_->isDead())
        return;
    // Read before disposeShown clears it. A dead sticky bubble has no entry in the queue, so
    // popping then would lose a request that was never shown.
    const bool wasSticky = shownSticky_;
    disposeShown();
    if (!wasSticky && !queue_.empty()) {
        queue_.front()->dispose();
        queue_.pop_front();
        // Recomputed from what is left, so a further modal request keeps the block in place.
        blocked_ = std::any_of(queue_.begin(), queue_.end(),
                               [](const SpeechBubble* bubble) { return bubble->modal; });
    }
    showNext();
}

bool FieldSpeechManager::onTouched() {
    if (shown_)
        shown_->trySkip();
    // A touch that starts a modal bubble's fade still returns false; the block lasts until update
    // has removed the dead bubble.
    return !blocked_;
}

void FieldSpeechManager::forceNext() {
    if (!shown_) {
        showNext();
    } else if (shownSticky_) {
        // A sticky bubble gives way to a new request, but shownSticky_ stays true until the fade
        // ends so that update does not pop the queue. An ordinary bubble is left alone and the new
        // request waits its turn.
        shown_->sticky = false;
        shown_->forceSkip();
    }
}

void FieldSpeechManager::showNext() {
    GameScreenOverlay* overlay = field_.overlay();
    if (!overlay || !field_.view)
        return;
    // The sticky request comes up only when the queue is empty. It is not removed on showing, so
    // it returns after queued bubbles have interrupted it.
    const SpeechBubble* bubble = !queue_.empty() ? queue_.front() : sticky_;
    if (!bubble)
        return;
    shownSticky_ = queue_.empty();
    shown_ = SpeechObject::Make(field_.resources, *field_.view, *bubble, shownSticky_);
    shown_->passTouchesTo(&field_.interaction);
    overlay->primaryFieldObject().appendChild(&shown_->node());
}

void FieldSpeechManager::disposeShown() {
    // shown_ is already null while the object is disposed, so a second call does nothing.
    if (SpeechObject* object = std::exchange(shown_, nullptr))
        object->dispose();
    shownSticky_ = false;
}

}  // namespace match3
