#pragma once
// One commit cycle of the cloud saver: the importance it was asked with, the snapshot it sent
// (none until taken) and its gathering delay, a wall-clock timer bound to the saver's
// cancellation token. A request that is not Normal fires the timer at once.

#include <memory>

#include "match3/service/save/SaveImportance.h"
#include "promise/CancellationToken.h"
#include "promise/WallClockTimeout.h"

namespace match3 {

class PlayerStateSnapshot;

class SaveAttempt {
public:
    SaveAttempt(const SaveImportance& importance, double delay,
                kestrel::CancellationTokenPtr token);

    void updateImportance(const SaveImportance& importance);

    // The importance the attempt was started with, which a queued next attempt takes.
    const SaveImportance& startImportance;
    // The latest importance asked for.
    const SaveImportance* importance;
    std::shared_ptr<const PlayerStateSnapshot> snapshot;
    kestrel::WallClockTimeout delayTimer;
};

}  // namespace match3
