/*
 * Runs the upload loop as a chain of promise callbacks instead of a blocking loop. pump() claims
 * the loop through running_, and uploaded() or failed() releases it and calls pump() again, so no
 * two uploads overlap. Snapshots are shared and const, which lets pointer identity tell whether
 * the one just sent is still the newest. The callbacks hold a weak pointer to self_, whose target
 * the destructor sets to null.
 */
#include "match3/service/save/SavePublic.h"

#include "data/Value.h"
#include "match3/service/save/PublicDataSnapshot.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"

namespace match3 {

using kestrel::Value;

namespace {

SavePublic* alive(const std::weak_ptr<SavePublic*>& weak) {
    const auto self = weak.lock();
    return self ? *self : nullptr;
}

}  // namespace

const std::vector<double>& SavePublic::Ladder() {
    static const std::vector<double> ladder = {1, 1, 3, 10, 30, 60, 120, 300};
    return ladder;
}

SavePublic::SavePublic(SaveService& service, UserState& user)
    : service_(service), user_(user), ladder_(RetryWithNetwork::MakeStrategy(Ladder())) {}

SavePublic::~SavePublic() {
    *self_ = nullptr;
    ladder_->dispose();
}

void SavePublic::update(const Value& object) {
    pending_ = std::make_shared<const PublicDataSnapshot>(PublicDataSnapshot::Make(object));
    pump();
}

void SavePublic::dispose() {
    ladder_->dispose();
}

void SavePublic::pump() {
    // A call while the loop runs does nothing: the new pending_ is picked up when the slot comes
    // or after the current upload.
    if (running_ || !pending_ || ladder_->disposed())
        return;
    running_ = true;
    const std::weak_ptr<SavePublic*> weak = self_;
    ladder_->takeNextSlot()->then(
        [weak](const Value&) {
            SavePublic* self = alive(weak);
            if (!self)
                return Value();
            // The data pending now: updates made while waiting go out as one upload.
            const std::shared_ptr<const PublicDataSnapshot> sent = self->pending_;
            self->service_.savePublic(self->user_.auth(), *sent)
                ->then(
                    [weak, sent](const Value&) {
                        if (SavePublic* self = alive(weak))
                            self->uploaded(sent);
                        return Value();
                    },
                    [weak](const Value&) {
                        if (SavePublic* self = alive(weak))
                            self->failed();
                        return Value();
                    });
            return Value();
        },
        // A refused slot: the ladder was disposed, and the loop ends.
        [](const Value&) { return Value(); });
}

void SavePublic::uploaded(const std::shared_ptr<const PublicDataSnapshot>& sent) {
    running_ = false;
    // If A was sent and update() stored B meanwhile, pending_ is B, so it stays and the pump()
    // below uploads it.
    if (pending_ == sent)
        pending_ = nullptr;
    ladder_->resetCounter();
    pump();
}

void SavePublic::failed() {
    // The counter goes up before pump() asks for the next slot, so the retry already waits the
    // longer delay.
    ladder_->increaseCounter();
    running_ = false;
    pump();
}

}  // namespace match3
