#pragma once
// Notices a second copy of the game running on this device with the same local data (another
// browser tab). The capturing copy writes a new random id into the local record
// "gemvale/session-capture" (path "/", key "id") and checks every 10 s of wall-clock time
// that the stored id is still its own; when another copy has written its id since, the
// conflict is reported once and the checks stop. An emptied record is only remembered as
// lost. The first mismatch or emptying seen in the process sends the analytics event
// "Debug.OutOfSync" ({"type": "local", "reason": "mismatch" or "empty"}), once per process.
// Only web targets capture; the applications never do.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace match3 {

class LocalSession {
public:
    static constexpr int STATUS_INVALIDATED = 0;
    static constexpr int STATUS_OK = 1;
    static constexpr int STATUS_EMPTIED = 2;
    static constexpr double checkInterval = 10;
    static constexpr const char* RECORD_NAME = "gemvale/session-capture";
    static constexpr const char* LOCAL_PATH = "/";
    static constexpr const char* RECORD_KEY = "id";

    // reportConflict: the game model's report of a local conflict.
    explicit LocalSession(std::function<void()> reportConflict);
    ~LocalSession();
    LocalSession(const LocalSession&) = delete;
    LocalSession& operator=(const LocalSession&) = delete;

    // On web targets: a new id (16 secure random bytes as 32 lower-case hex digits) takes the
    // record over and the checks start. A record that cannot be written is logged and leaves
    // this copy not capturing.
    void captureSession();
    // Forgets the held id; a check already scheduled stops at its turn.
    void releaseCapture();
    // STATUS_OK when no id is held or the stored one is it; STATUS_EMPTIED (and lost) when the
    // stored id is empty or missing; else STATUS_INVALIDATED. Raises when the record cannot
    // be read.
    int checkSession();
    bool was_lost() const { return lost_; }
    const std::optional<std::string>& sessionId() const { return sessionId_; }

    // Tests only: the process has not sent "Debug.OutOfSync" yet.
    static void ResetSentForTesting();

private:
    void scheduleCheck();
    void runCheck(uint64_t capture);

    std::function<void()> reportConflict_;
    std::optional<std::string> sessionId_;
    bool lost_ = false;
    // Counts captures, so that the checks of an earlier capture stop.
    uint64_t capture_ = 0;
    std::shared_ptr<LocalSession*> self_ = std::make_shared<LocalSession*>(this);
};

}  // namespace match3
