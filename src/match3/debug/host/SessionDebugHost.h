#pragma once
// The debug reports' host in the game: the host session's entries, the page host's extra
// information and reload, and the orderly exit of the applications (the pre-exit callbacks,
// so the save is written locally, then the host stops).
//
// A host that cannot stop itself (the headless host) is not built for it: the exit then
// logs a warning naming it after the pre-exit callbacks, and the game goes on.

#include <functional>

#include "match3/debug/DebugHost.h"

namespace match3 {

class SessionDebugHost final : public DebugHost {
public:
    // Stops the running host; false when there is none that can stop itself.
    using StopHost = std::function<bool()>;

    // By default the desktop window's host (none in builds without it).
    explicit SessionDebugHost(StopHost stopHost = DefaultStop());

    kestrel::Record sessionInfo() override;
    std::optional<kestrel::Value> pageExtraInfo() override;
    void restartAfterError() override;

    static StopHost DefaultStop();

private:
    void exitInOrder();

    StopHost stopHost_;
};

}  // namespace match3
