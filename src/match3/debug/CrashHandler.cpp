#include "match3/debug/CrashHandler.h"

#include "analytics/Analytics.h"
#include "app/pellucid/Shims.h"
#include "config/DeveloperData.h"
#include "crypto/SHA1.h"
#include "log/DebugFormat.h"
#include "match3/debug/CrashHandlerStorage.h"
#include "match3/debug/DebugHost.h"
#include "match3/debug/DebugServer.h"
#include "utils/Utf16.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

constexpr const char* Sender = "crashhandler";
constexpr size_t ShortIdUnits = 64;

bool SkipErrors() {
    const std::optional<Value> flag = kestrel::DeveloperData::Instance().read("skip-errors");
    return flag && !(flag->isBool() && !flag->asBool());
}

std::string ShortId(const std::string& text) {
    const std::u16string units = kestrel::Utf16::FromUtf8(text);
    if (units.size() <= ShortIdUnits)
        return text;
    return kestrel::Utf16::ToUtf8(std::u16string_view(units).substr(0, ShortIdUnits));
}

}  // namespace

CrashHandler& CrashHandler::Instance() {
    static CrashHandler instance;
    return instance;
}

CrashHandler::~CrashHandler() {
    if (installed_)
        Log.removeHandler(this);
}

void CrashHandler::install() {
    if (installed_)
        return;
    Log.addHandler(this);
    installed_ = true;
}

void CrashHandler::resetForTesting() {
    if (installed_)
        Log.removeHandler(this);
    installed_ = false;
    reported_ = false;
    clear();
}

std::vector<std::string>& CrashHandler::reports() {
    static std::vector<std::string> kept;
    return kept;
}

PromisePtr CrashHandler::load() {
    return Promise::Create([this](const std::shared_ptr<kestrel::IPromiseResolver>& r) {
        r->resolve(Value(sendPending()));
    });
}

bool CrashHandler::willAccept(const kestrel::LogLevel& level) {
    return level == kestrel::LogLevel::ERROR || level == kestrel::LogLevel::CRITICAL;
}

void CrashHandler::log(const kestrel::LogLevel& level, std::string_view sender,
                       std::string_view tmpl, const Value& data) {
    if (!willAccept(level) || reported_ || SkipErrors())
        return;
    reported_ = true;
    const std::string text =
        std::string(sender) + ":" + kestrel::DebugFormat::FormatMessage(tmpl, data);
    Promise::Race({Value(reportError(text)), Value(Promise::WallClockDelay(MaxTimeForReporting))})
        ->then(
            [](const Value&) {
                restart();
                return Value();
            },
            [](const Value&) {
                restart();
                return Value();
            });
}

PromisePtr CrashHandler::reportError(const std::string& text) {
    return Instance().file(text);
}

PromisePtr CrashHandler::file(const std::string& text) {
    std::vector<std::string>& kept = reports();
    if (kept.size() >= MaxKeptReports)
        kept.erase(kept.begin(),
                   kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - MaxKeptReports + 1));
    kept.push_back(text);
    if (!installed_)
        return Promise::Resolve(Value());
    try {
        kestrel::pellucid::CrashDebug::Instance().onCrash(text);
    } catch (const std::exception& e) {
        // A listener that fails keeps the report from nobody.
        Log.warning(Sender, "A crash listener failed: $(reason)", Record{{"reason", e.what()}});
    }
    try {
        CrashHandlerStorage::Instance().putPending(text);
    } catch (const std::exception& e) {
        // The report is still in the list in memory and goes out with the others.
        Log.warning(Sender, "The error report could not be stored: $(reason)",
                    Record{{"reason", e.what()}});
    }
    return sendPending();
}

PromisePtr CrashHandler::sendPending() {
    std::optional<std::vector<std::string>> pending;
    try {
        pending = CrashHandlerStorage::Instance().readPending();
    } catch (const std::exception& e) {
        Log.info(Sender, "Can't send error: $(reason)", Record{{"reason", e.what()}});
        return Promise::Resolve(Value());
    }
    if (!pending)
        return Promise::Resolve(Value());
    // A sink that fails keeps no report from the debug service.
    try {
        kestrel::IAnalytics& analytics = kestrel::Analytics::Instance();
        if (pending->empty())
            analytics.send("Error", Record{{"short_id", "unknown"}});
        for (const std::string& text : *pending)
            analytics.send("Error",
                           Record{{"short_id", ShortId(text)},
                                  {"hash", kestrel::SHA1::hexDigest(std::string_view(text))}});
    } catch (const std::exception& e) {
        Log.warning(Sender, "The error events could not be counted: $(reason)",
                    Record{{"reason", e.what()}});
    }
    return DebugServer::Instance().sendErrors(pending)->then(
        [sent = *pending](const Value&) {
            Log.info(Sender, "Errors successfully sent to server");
            try {
                CrashHandlerStorage::Instance().removeSent(sent);
            } catch (const std::exception& e) {
                Log.warning(Sender, "The sent error reports could not be cleared: $(reason)",
                            Record{{"reason", e.what()}});
            }
            return Value();
        },
        [](const Value& reason) {
            Log.info(Sender, "Can't send error: $(reason)", Record{{"reason", reason}});
            return Value();
        });
}

void CrashHandler::restart() {
    DebugHost* host = DebugHost::Installed();
    if (!host) {
        Log.warning(Sender, "No host to restart the game after the error; the game goes on");
        return;
    }
    try {
        host->restartAfterError();
    } catch (const std::exception& e) {
        Log.warning(Sender, "The restart after the error failed: $(reason)",
                    Record{{"reason", e.what()}});
    }
}

}  // namespace match3
