/*
 * Tracks the latest importance asked of one commit attempt and cuts its delay short.
 */
#include "match3/service/save/SaveAttempt.h"

namespace match3 {

SaveAttempt::SaveAttempt(const SaveImportance& importance, double delay,
                         kestrel::CancellationTokenPtr token)
    : startImportance(importance), importance(&importance), delayTimer(delay, std::move(token)) {}

void SaveAttempt::updateImportance(const SaveImportance& next) {
    importance = &next;
    // Comparing addresses suffices because each level is one uncopyable object.
    if (&next != &SaveImportance::Normal)
        delayTimer.signal();
}

}  // namespace match3
