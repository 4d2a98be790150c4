#pragma once
// Keeps one account's public data uploaded, always the newest: update() replaces the pending
// data and starts the upload loop unless it runs. The loop waits for its ladder's next slot
// (1, 1, 3, 10, 30, 60, 120, 300 s; a network change ends a wait early), uploads the data
// pending at that moment, and then either clears it (unless newer data came meanwhile) and
// goes back to the first delay, or climbs the ladder; it goes on while data is pending.
// Failures are retried for ever and never reported. dispose() ends the loop.

#include <memory>

#include "match3/service/utils/RetryStrategy.h"

namespace kestrel {
class Value;
}

namespace match3 {

class SaveService;
class UserState;
struct PublicDataSnapshot;

class SavePublic {
public:
    static const std::vector<double>& Ladder();

    // Neither is owned; the account owns this object.
    SavePublic(SaveService& service, UserState& user);
    ~SavePublic();
    SavePublic(const SavePublic&) = delete;
    SavePublic& operator=(const SavePublic&) = delete;

    void update(const kestrel::Value& object);
    void dispose();

    bool uploading() const { return running_; }
    bool hasPending() const { return pending_ != nullptr; }
    RetryStrategy& retryStrategy() { return *ladder_; }

private:
    void pump();
    void uploaded(const std::shared_ptr<const PublicDataSnapshot>& sent);
    void failed();

    SaveService& service_;
    UserState& user_;
    std::shared_ptr<RetryStrategy> ladder_;
    std::shared_ptr<const PublicDataSnapshot> pending_;
    bool running_ = false;
    // Lets callbacks that outlive the object know it is gone.
    std::shared_ptr<SavePublic*> self_ = std::make_shared<SavePublic*>(this);
};

}  // namespace match3
