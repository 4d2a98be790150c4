/*
 * Defines the six shared states and their update answers; dev alone is decided at call time, by
 * the developer check instead of its stored flags.
 */
#include "updater/VersionState.h"

#include "config/DeveloperData.h"

namespace kestrel {

const VersionState VersionState::CurrentVersion("current", false, false);
const VersionState VersionState::FutureVersion("future", false, false);
const VersionState VersionState::GoodVersion("good", false, false);
// The one state that advises an update without requiring it.
const VersionState VersionState::StaleVersion("stale", true, false);
const VersionState VersionState::BadVersion("bad", true, true);
const VersionState VersionState::DevVersion("dev", true, true);

bool VersionState::shouldUpdate() const {
    if (isDev())
        return !DeveloperData::IsDeveloper();
    return should_;
}

bool VersionState::mustUpdate() const {
    if (isDev())
        return !DeveloperData::IsDeveloper();
    return must_;
}

}  // namespace kestrel
