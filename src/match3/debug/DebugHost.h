#pragma once
// What the debug reports need of the host session and of the application, which sit above
// the match screen that files reports: the application installs its host at start-up
// (GameApp); tests install their own. Without one the reports carry no host entries and a
// fatal error restarts nothing.

#include <memory>
#include <optional>

#include "data/Value.h"

namespace match3 {

class DebugHost {
public:
    virtual ~DebugHost() = default;

    // The host session's entries of a feedback's info, in order: embed, target, referrer,
    // skin (each only when known).
    virtual kestrel::Record sessionInfo() = 0;
    // Inside a page: the page's extra information; none outside a page.
    virtual std::optional<kestrel::Value> pageExtraInfo() = 0;
    // After a fatal error's report: a page reloads the game with the reason "error", the
    // applications exit in an orderly way, elsewhere the game goes on.
    virtual void restartAfterError() = 0;

    // The installed host, or null.
    static DebugHost* Installed();
    // Replaces the host (null: none).
    static void Install(std::shared_ptr<DebugHost> host);

private:
    static std::shared_ptr<DebugHost>& Slot();
};

}  // namespace match3
