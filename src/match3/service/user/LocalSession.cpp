/*
 * Claims a shared local record with a fresh random id, then polls it to see whether the claim
 * still holds. captureSession writes the id and starts a chain of one-shot delays; runCheck
 * compares through checkSession and schedules the next link, or ends the chain by reporting a
 * conflict. A delayed check acts only if the shared self_ slot still points to the object and its
 * capture number is the current one.
 */
#include "match3/service/user/LocalSession.h"

#include <exception>
#include <vector>

#include "analytics/Analytics.h"
#include "data/JsonText.h"
#include "log/Logger.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "platform/LocalRecords.h"
#include "platform/Platform.h"
#include "promise/Promise.h"
#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"
#include "utils/StringUtils.h"

namespace match3 {
namespace {

using kestrel::Log;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;

// A function-local static, so all session objects in the process share the one flag.
bool& sentInProcess() {
    static bool sent = false;
    return sent;
}

std::string newCaptureId() {
    const std::vector<uint8_t> random = kestrel::platform::Platform::random().secureBytes(16);
    kestrel::ByteArray bytes;
    bytes.writeBytes(random.data(), random.size());
    bytes.setPosition(0);
    return kestrel::StringUtils::EncodeHex(bytes);
}

// The stored id as text: empty when missing or empty; a value that is not a text (written by
// something else) is its JSON text, so it never equals a held id.
std::string storedId() {
    for (const auto& [key, text] :
         LocalRecords::current().read(LocalSession::RECORD_NAME, LocalSession::LOCAL_PATH)) {
        if (key != LocalSession::RECORD_KEY)
            continue;
        try {
            const Value value = kestrel::JsonParser::parse(text);
            return value.isString() ? value.asString() : text;
        } catch (const kestrel::Error&) {
            // Non-empty text that does not parse counts as a foreign id, so it ends as a mismatch
            // and not as an emptied record.
            return text;
        }
    }
    return std::string();
}

}  // namespace

LocalSession::LocalSession(std::function<void()> reportConflict)
    : reportConflict_(std::move(reportConflict)) {}

// Scheduled delays hold their own copy of self_, so the slot outlives the object and a late check
// reads null instead of a dangling pointer.
LocalSession::~LocalSession() {
    *self_ = nullptr;
}

void LocalSession::ResetSentForTesting() {
    sentInProcess() = false;
}

void LocalSession::captureSession() {
    const HostTarget* target = HostSession::Instance().target;
    if (target != &HostTarget::Web)
        return;
    // The old id goes before the write, so a failed write leaves no id held and a pending check
    // stops.
    releaseCapture();
    // With a check of capture 1 still pending, a second capture makes this 2; the old check then
    // stops and a single chain remains.
    ++capture_;
    std::string id = newCaptureId();
    try {
        std::string text;
        kestrel::JsonText::appendQuoted(text, id);
        LocalRecords::current().write(RECORD_NAME, LOCAL_PATH, {{RECORD_KEY, text}});
    } catch (const std::exception& e) {
        Log.warning("user", "Failed to capture the local session: $(err)",
                    Record{{"err", std::string(e.what())}});
        return;
    }
    sessionId_ = std::move(id);
    scheduleCheck();
}

void LocalSession::releaseCapture() {
    sessionId_.reset();
}

int LocalSession::checkSession() {
    if (!sessionId_)
        return STATUS_OK;
    const std::string stored = storedId();
    if (stored == *sessionId_)
        return STATUS_OK;
    if (!sentInProcess()) {
        sentInProcess() = true;
        kestrel::Analytics::Instance().send(
            "Debug.OutOfSync",
            Record{{"type", "local"}, {"reason", stored.empty() ? "empty" : "mismatch"}});
    }
    if (!stored.empty())
        return STATUS_INVALIDATED;
    lost_ = true;
    return STATUS_EMPTIED;
}

void LocalSession::scheduleCheck() {
    kestrel::Promise::WallClockDelay(checkInterval)
        ->then([self = self_, capture = capture_](const Value&) -> Value {
            if (*self)
                (*self)->runCheck(capture);
            return Value();
        });
}

void LocalSession::runCheck(uint64_t capture) {
    if (!sessionId_ || capture != capture_)
        return;
    int status;
    try {
        status = checkSession();
    } catch (const std::exception& e) {
        Log.warning("user", "Local session check failed: $(err)",
                    Record{{"err", std::string(e.what())}});
        // A failed read says nothing about who holds the record, so the chain goes on.
        scheduleCheck();
        return;
    }
    if (status == STATUS_INVALIDATED) {
        reportConflict_();
        return;
    }
    // An emptied record gets here too, so an id that another copy writes later is still noticed.
    scheduleCheck();
}

}  // namespace match3
