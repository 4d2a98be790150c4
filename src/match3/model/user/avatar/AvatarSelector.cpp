/*
 * Shows a circular list of avatar slots as a row of discs scrolled by touch, with the slot nearest
 * the middle as the current one. The scroll position is counted in slots and isn't wrapped; only
 * list lookups wrap it. A drag moves it directly, and lifting the finger sets a target that later
 * updates travel to. refresh turns the position into links between slots and discs and into the
 * discs' placement, and does nothing until width and height are finite.
 */
#include "match3/model/user/avatar/AvatarSelector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/events/UIEvent.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "math/Point2D.h"

namespace match3 {

namespace {

double Sign(double x) {
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

}  // namespace

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. The offset from the middle therefore stays from -0.5 up to, but not including, 0.5.
double AvatarSelector::Round(double x) {
    return std::floor(x + 0.5);
}

AvatarSelector::AvatarSelector(Avatars& avatars, int32_t side, double size) : avatars_(avatars) {
    // Odd and at least 3, so there is a middle disc and refresh never divides by a zero half. A
    // side of 2 gives 7 discs; at rest the outermost two have alpha 0 and fade in as the row
    // moves.
    const int32_t count = (std::max(side, 0) + 1) * 2 + 1;
    discs_.reserve(count);
    for (int32_t k = 0; k < count; ++k) {
        discs_.push_back(kestrel::DisplayObject::Make<AvatarObject>(avatars, AvatarSize::Normal));
        discs_.back()->setRadius(size);
        appendChild(discs_.back().get());
    }
    // The callbacks capture a plain this, so they test the liveness token before touching the
    // selector.
    std::weak_ptr<const bool> alive = liveness();
    beginListener_ = kestrel::EventListener::Make([this, alive](kestrel::UIEvent& event) {
        if (!alive.expired())
            onTouchBegin(event);
    });
    rootListener_ = kestrel::EventListener::Make([this, alive](kestrel::UIEvent& event) {
        if (!alive.expired())
            onRootTouch(event);
    });
    addListener(kestrel::UIEvent::TouchBegin, beginListener_);
}

AvatarSelector::~AvatarSelector() {
    releaseTouch();
}

bool AvatarSelector::laidOut() const {
    return std::isfinite(width()) && std::isfinite(height());
}

// The list must not be empty. With 5 slots an index of -1 gives -1 + 5 = 4. The min covers a tiny
// negative index, whose result can round up to exactly 5.
size_t AvatarSelector::wrap(double index) const {
    const double n = static_cast<double>(slots_.size());
    const double wrapped = index - n * std::floor(index / n);
    return std::min(static_cast<size_t>(wrapped), slots_.size() - 1);
}

void AvatarSelector::add(std::string_view id, std::string_view avatar, bool needsBitmap,
                         kestrel::DisplayObjectRef icon) {
    // Checked before anything changes, so an id that makes it throw leaves the list as it was.
    if (!avatar.empty())
        AvatarImage::CheckId(avatar);
    auto slot = std::make_shared<AvatarSelectorSlot>(avatars_, id, avatar, needsBitmap);
    slot->setIcon(std::move(icon));
    slots_.push_back(std::move(slot));
    refresh();
}

void AvatarSelector::start(std::string_view id, std::string_view avatar) {
    if (!id.empty() && !avatar.empty())
        AvatarImage::CheckId(avatar);
    scroll_ = 0;
    target_ = 0;
    if (!id.empty()) {
        auto found = std::find_if(slots_.begin(), slots_.end(), [&](const auto& slot) {
            return slot->id() == id && slot->avatar() == avatar;
        });
        // Brings the match to the front and keeps the order of the others: a, b, c with c found
        // becomes c, a, b.
        if (found != slots_.end())
            std::rotate(slots_.begin(), found, found + 1);
        else
            slots_.insert(slots_.begin(),
                          std::make_shared<AvatarSelectorSlot>(avatars_, id, avatar, false));
    }
    if (laidOut())
        refresh();
}

AvatarSelectorSlot* AvatarSelector::getCurrent() const {
    if (slots_.empty())
        return nullptr;
    return slots_[wrap(Round(scroll_))].get();
}

bool AvatarSelector::isReady() const {
    const AvatarSelectorSlot* current = getCurrent();
    return current && current->isReady();
}

void AvatarSelector::refresh() {
    if (slots_.empty() || !laidOut())
        return;
    const int32_t count = this->count();
    const int32_t half = count / 2;
    const double middle = Round(scroll_);
    const double frac = scroll_ - middle;
    // May be negative, which wrap allows: with 10 slots, 7 discs and scroll 0 it is -3, and the
    // discs show slots 7, 8, 9, 0, 1, 2, 3.
    const double first = static_cast<double>(wrap(middle)) - half;
    newWindow_.clear();
    for (int32_t k = 0; k < count; ++k) {
        AvatarSelectorSlot* slot = slots_[wrap(first + k)].get();
        slot->linkTo(discs_[k].get());
        newWindow_.push_back(slot);
    }
    // Slots that left the window, also where it wraps past the end of the list.
    for (AvatarSelectorSlot* slot : window_)
        if (std::find(newWindow_.begin(), newWindow_.end(), slot) == newWindow_.end())
            slot->linkTo(nullptr);
    window_.swap(newWindow_);

    // Nearer the middle drawn later; the middle last.
    for (int32_t k = 0; k < half; ++k)
        appendChild(discs_[k].get());
    for (int32_t k = count - 1; k >= half; --k)
        appendChild(discs_[k].get());

    const double w = width(), h = height();
    constexpr double quarter = std::numbers::pi / 2;
    for (int32_t k = 0; k < count; ++k) {
        AvatarObject& disc = *discs_[k];
        const double t = (k - frac - half) / half;
        const double a = std::abs(t);
        const double r = disc.radius();
        // a is at most 1.5, as half is at least 1 and frac at most 0.5 in size. The sine thus
        // never goes negative, which would make the fractional power NaN.
        const double scale = 1 - std::pow(std::sin(a * quarter) * (1 - MinScale), 0.95);
        disc.setAlpha(std::max(0.0, 1 - a));
        disc.transform().setUniformScale(scale);
        // The y term keeps y + r × scale at h / 2 + r, so discs of equal radius share one edge
        // line however much they shrink.
        disc.transform().setPosition(w / 2 + std::sin(t * quarter) * w / 2, h / 2 + r - r * scale);
    }
}

void AvatarSelector::repaint(double, double) {
    refresh();
}

void AvatarSelector::render(kestrel::Render2D& render) {
    if (laidOut())
        Widget::render(render);
}

void AvatarSelector::doOwnUpdate(double dt) {
    Widget::doOwnUpdate(dt);
    if (touchId_ != -1) {
        inertia_ *= std::pow(InertiaDampFactor, dt);
        // Touch moves change only the position, so this is where a drag becomes visible, once per
        // update however many moves arrived.
        refresh();
    } else if (target_ != scroll_) {
        const double d = target_ - scroll_;
        // The first part covers a share of the distance that depends on dt, and the constant part
        // lets the travel end instead of only approaching the target.
        const double step = d * (1 - std::pow(1 - TravelMul, dt)) + Sign(d) * TravelAdd * dt;
        // Landing on the exact target value is what makes the comparison above false and stops the
        // travel.
        if (std::abs(step) > std::abs(d))
            scroll_ = target_;
        else
            scroll_ += step;
        refresh();
    }
}

double AvatarSelector::localX(const kestrel::UIEvent& event) const {
    kestrel::Point2D p{event.globalX(), event.globalY()};
    globalToLocal(p);
    return p.x;
}

void AvatarSelector::onTouchBegin(kestrel::UIEvent& event) {
    if (touchId_ != -1 || disposed())
        return;
    touchId_ = event.touchId();
    // The root is kept so that releaseTouch removes the listeners from the same object that got
    // them, even if the selector has since moved to another tree.
    touchRoot_ = kestrel::DisplayObjectRef(root());
    touchRoot_->addListener(kestrel::UIEvent::TouchEnd, rootListener_);
    touchRoot_->addListener(kestrel::UIEvent::TouchCancel, rootListener_);
    touchRoot_->addListener(kestrel::UIEvent::TouchMove, rootListener_);
    event.putExtra("drag_x", true);
    event.putExtra("drag_y", true);
    inertia_ = 0;
    travel_ = 0;
    tapTarget_.reset();
    const int32_t half = count() / 2;
    // With 7 discs and the position at 2, a touch on disc 5 gives 2 + (5 - 3) = 4. The target
    // stays unwrapped, so the travel takes the short way across the list's end.
    for (int32_t k = 0; k < count(); ++k)
        if (event.target() == discs_[k].get())
            tapTarget_ = Round(scroll_) + (k - half);
    touchX_ = localX(event);
}

void AvatarSelector::onRootTouch(kestrel::UIEvent& event) {
    if (event.touchId() != touchId_ || touchId_ == -1 || disposed())
        return;
    if (event.type() == kestrel::UIEvent::TouchMove) {
        const double x = localX(event);
        const double dx = x - touchX_;
        // Sums distances without sign, so a drag out and back doesn't pass for a tap.
        travel_ += std::abs(dx);
        scroll_ -= dx * ScrollSpeed;
        inertia_ -= dx;
        touchX_ = x;
        return;
    }
    if (travel_ <= TapThreshold && tapTarget_) {
        target_ = *tapTarget_;
    } else {
        const double fling = ScrollSpeed * inertia_;
        // Squaring loses the direction, so Sign restores it. Rounding makes the row rest on a
        // slot; with no inertia that is the nearest one.
        target_ = Round(scroll_ + Sign(inertia_) * IntertiaCoeff * fling * fling);
    }
    releaseTouch();
}

void AvatarSelector::releaseTouch() {
    if (touchRoot_) {
        touchRoot_->removeListener(kestrel::UIEvent::TouchEnd, rootListener_.get());
        touchRoot_->removeListener(kestrel::UIEvent::TouchCancel, rootListener_.get());
        touchRoot_->removeListener(kestrel::UIEvent::TouchMove, rootListener_.get());
        touchRoot_.reset();
    }
    touchId_ = -1;
}

void AvatarSelector::dispose() {
    for (const AvatarSelectorSlotPtr& slot : slots_)
        slot->dispose();
    // These hold plain pointers to slots, so they are emptied along with the slots' disposal.
    window_.clear();
    newWindow_.clear();
    releaseTouch();
    Widget::dispose();
}

}  // namespace match3
