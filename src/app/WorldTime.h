#pragma once
// The game's clock: the calendar clock plus an offset in whole seconds, kept in the user
// preference "time_offset" (read at creation, absent reads as 0; every change is written back
// at once), so that it survives restarts. A correction against the game server's time sets
// the offset to 0 when the server is within 60 s of the device, else to the difference; the
// developers move the offset by hand (advance, reset). The trusted flag starts false and is
// set by the first successful correction of the run.
//
// The server's time comes from the source the game installs (SetServerTimeSource: a promise
// of whole seconds); without one a correction fails as an unreachable server does.

#include <cstdint>
#include <functional>

#include "config/UserPrefs.h"
#include "promise/IPromise.h"

namespace kestrel {

class WorldTime {
public:
    static constexpr const char* OffsetKey = "time_offset";
    static constexpr double CorrectionWaitSeconds = 10;
    static constexpr int64_t TrustedWindowSeconds = 60;

    using ServerTimeSource = std::function<PromisePtr()>;

    // The process-wide clock over the user preferences, made at first use.
    static WorldTime& Instance();
    explicit WorldTime(UserPrefs& prefs);

    static void SetServerTimeSource(ServerTimeSource source);

    // The calendar clock in whole seconds plus the offset.
    int32_t getTimestamp() const;
    // The same with the fraction kept.
    double getFloatTimestamp() const;
    bool isTrusted() const { return trusted_; }
    int32_t offset() const { return offset_; }

    void reset() { set_offset(0); }
    // Adds whole seconds to the offset (wrapping as 32-bit) and stores it.
    void advance(int32_t seconds);
    void set_offset(int32_t offset);
    // Asks the server and applies its answer whenever it arrives; the promise settles with no
    // value after the answer or a failure (logged as the warning "unable to adjust the time:
    // $(err)", sender "worldtime"), or with 10 once 10 s passed first. It never rejects.
    PromisePtr try_correct();
    void adjust_from_servertime(int64_t serverTime);

private:
    UserPrefs& prefs_;
    int32_t offset_ = 0;
    bool trusted_ = false;
};

}  // namespace kestrel
