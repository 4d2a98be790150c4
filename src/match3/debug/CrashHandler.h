#pragma once
// The game treats the first error it logs as fatal. Installed on the log (GameApp does it at
// start-up, right after the build id), the crash handler turns the first error or critical
// line into an error report, "<sender>:<formatted message>", and then, once the report has
// been handled or at the latest after MaxTimeForReporting seconds, has the host restart the
// game (DebugHost::restartAfterError: a page reloads it, the applications exit). Later error
// lines change nothing; with the developer flag "skip-errors" set they are not reported at
// all.
//
// A report (also filed directly with reportError, which ends nothing) tells the runtime
// shim's crash listeners, joins the pending list (CrashHandlerStorage), and then every
// pending report is sent: one analytics event "Error" per report (`short_id`: its first 64
// UTF-16 units, `hash`: the SHA-1 of its text in hexadecimal; "unknown" alone for an empty
// list) and one "error" call of the debug service with all of them. A send that succeeds
// logs "Errors successfully sent to server" and clears the list; one that fails logs
// "Can't send error: $(reason)" and leaves the list for the next start (load). Both at info
// level, sender "crashhandler".
//
// Before it is installed (tests of the match screen) a report is only kept in reports().

#include <cstddef>
#include <string>
#include <vector>

#include "log/Logger.h"
#include "promise/Promise.h"

namespace match3 {

class CrashHandler final : public kestrel::ILogHandler {
public:
    static constexpr double MaxTimeForReporting = 5;

    static CrashHandler& Instance();
    ~CrashHandler() override;

    // Adds the handler to the log; a second call changes nothing.
    void install();
    // At the next processing, sends whatever is pending; resolves once that is over.
    kestrel::PromisePtr load();

    bool willAccept(const kestrel::LogLevel& level) override;
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override;

    // Files one report without ending the game; resolves once the sending attempt is over,
    // whatever its outcome.
    static kestrel::PromisePtr reportError(const std::string& text);
    // Later error lines are neither reported nor followed by a restart.
    void preventReporting() { reported_ = true; }
    bool isReporting() const { return !reported_; }

    // The reports kept in memory: a run that keeps filing them does not grow without end.
    static constexpr size_t MaxKeptReports = 32;

    // The newest MaxKeptReports reports filed since the last clear, oldest first.
    static std::vector<std::string>& reports();
    static void clear() { reports().clear(); }

    // Tests only: off the log, reporting again, no reports kept.
    void resetForTesting();

private:
    CrashHandler() = default;

    kestrel::PromisePtr file(const std::string& text);
    kestrel::PromisePtr sendPending();
    static void restart();

    bool installed_ = false;
    bool reported_ = false;
};

}  // namespace match3
