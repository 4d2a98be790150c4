/*
 * Runs random opponent profiles through a picture and a name until a script callback is due. The
 * time counter, a child of the name text, holds the spinner and drives update; the spinner points
 * back without owning it, and counterGone clears that pointer. One profile is prepared ahead: each
 * change shows it and prepares the next. sync hands over the callback, which fires once timer_ has
 * reached MinTimer.
 */
#include "match3/model/match/opponent/OpponentSpinner.h"

#include <exception>
#include <utility>

#include "display/text/Text.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/UserProfile.h"
#include "match3/model/match/opponent/AvatarSpinnerImage.h"
#include "match3/model/match/opponent/TimeCounter.h"

namespace match3 {

std::shared_ptr<OpponentSpinner> OpponentSpinner::Make(ModelSource model, kestrel::LuaState& lua,
                                                       AvatarSpinnerImage* avatar,
                                                       kestrel::Text* name,
                                                       const AvatarSize* size) {
    std::shared_ptr<OpponentSpinner> spinner(
        new OpponentSpinner(std::move(model), lua, avatar, name, size));
    kestrel::DisplayRef<TimeCounter> counter = kestrel::DisplayObject::Make<TimeCounter>(spinner);
    name->appendChild(counter.get());
    spinner->counter_ = counter.get();
    return spinner;
}

OpponentSpinner::OpponentSpinner(ModelSource model, kestrel::LuaState& lua,
                                 AvatarSpinnerImage* avatar, kestrel::Text* name,
                                 const AvatarSize* size)
    : model_(std::move(model)),
      luaAlive_(lua.getContext().aliveToken()),
      avatar_(avatar),
      name_(name),
      size_(size) {}

OpponentSpinner::~OpponentSpinner() = default;

// A counter without a parent counts as gone. showNextCandidate relies on this to decide whether
// name_ may still be written.
TimeCounter* OpponentSpinner::counter() const {
    return counter_ && counter_->parent() ? counter_ : nullptr;
}

// Null, without asking the generator, when there is no model or the Lua context has ended;
// showNextCandidate then returns false.
std::shared_ptr<UserProfile> OpponentSpinner::prepareProfile() const {
    GameModel* model = model_ ? model_() : nullptr;
    if (!model || luaAlive_.expired())
        return nullptr;
    return model->profileGenerator().createRandomProfile();
}

bool OpponentSpinner::showNextCandidate() {
    if (interrupted_ || !nextProfile_)
        return false;
    if (avatar_)
        avatar_->showNext();
    GameModel* model = model_ ? model_() : nullptr;
    if (kestrel::Text* name = counter() ? name_ : nullptr; name && model)
        name->setText(
            model->profileTranslator().translateNickname(nextProfile_->getNickname(), false));
    // If this raises, nextProfile_ still holds the profile just shown; the handler in update
    // clears it.
    nextProfile_ = prepareProfile();
    return true;
}

void OpponentSpinner::start(double interval) {
    // Asked first: a profile the scripts get wrong raises before anything changed.
    std::shared_ptr<UserProfile> profile = prepareProfile();
    timer_ = 0;
    localTimer_ = 0;
    running_ = true;
    interrupted_ = false;
    interval_ = interval == 0 ? TimePerCandidate : interval;
    nextProfile_ = std::move(profile);
    showNextCandidate();
}

void OpponentSpinner::interrupt() {
    running_ = false;
    interrupted_ = true;
}

void OpponentSpinner::sync(kestrel::LuaState& lua,
                           std::shared_ptr<kestrel::LuaReference> callback) {
    // The main thread: a coroutine that asked may be gone by the frame that fires.
    callback->bind(lua.getMainThread());
    callback_ = std::move(callback);
    // Sets the frames going even after interrupt, which leaves interrupted_ set: the candidate
    // then stays still while timer_ advances towards the callback.
    running_ = true;
}

void OpponentSpinner::reset() {
    callback_.reset();
    timer_ = 0;
    running_ = false;
}

void OpponentSpinner::dispose() {
    if (disposed_)
        return;
    // Disposing the counter drops its reference to this spinner, which may be the last one; keep
    // holds the object until the function ends.
    const std::shared_ptr<OpponentSpinner> keep = shared_from_this();
    disposed_ = true;
    running_ = false;
    interrupted_ = true;
    callback_.reset();
    name_ = nullptr;
    // counter_ is emptied first, so counterGone, called back from the counter's dispose, sees a
    // different pointer and returns at once.
    if (TimeCounter* counter = std::exchange(counter_, nullptr); counter && !counter->disposed())
        counter->dispose();
}

void OpponentSpinner::update(double dt) {
    if (!running_)
        return;
    if (luaAlive_.expired()) {
        // The scripts' context is gone: nothing is left to generate profiles or call back.
        running_ = false;
        callback_.reset();
        return;
    }
    localTimer_ += dt;
    // A failing profile script must not unwind through the frame: it is logged and the
    // spinner stops changing candidates.
    try {
        // At most one change is made per update, and the time left over is dropped: with an
        // interval of 0.1, a dt of 0.25 shows one candidate and restarts from 0. When nothing
        // could be shown the time is kept and the next update tries again.
        if (localTimer_ >= interval_ && showNextCandidate())
            localTimer_ = 0;
    } catch (const std::exception& e) {
        const auto* framework = dynamic_cast<const kestrel::KestrelError*>(&e);
        kestrel::Log.error("OpponentSpinner", "The next candidate failed: $(e)",
                           kestrel::Record{{"e", framework ? framework->toString() : e.what()}});
        // Without a profile showNextCandidate returns false until start prepares a new one; the
        // timing of the callback goes on.
        nextProfile_ = nullptr;
    }
    timer_ += dt;
    if (timer_ >= MinTimer && callback_) {
        // Cleared before fire, because the callback may call start or sync, which set running_
        // again; clearing it afterwards would stop that new run.
        running_ = false;
        fire();
    }
}

void OpponentSpinner::fire() {
    // Taken out first: the callback may start or synchronise again.
    const std::shared_ptr<kestrel::LuaReference> callback = std::move(callback_);
    if (!callback->isValid())
        return;
    kestrel::LuaState& lua = callback->getLua();
    const int top = lua.getTop();
    callback->push(lua);
    lua.pcall(0, 0, SyncContext);
    lua.setTop(top);
    callback->dispose();
}

void OpponentSpinner::counterGone(const TimeCounter* counter) {
    // Only the current counter matters. When it goes, name_ is dropped too, since the text may be
    // going with it.
    if (counter_ != counter)
        return;
    counter_ = nullptr;
    name_ = nullptr;
}

}  // namespace match3
