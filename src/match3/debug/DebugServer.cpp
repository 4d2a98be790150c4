#include "match3/debug/DebugServer.h"

#include <cmath>
#include <cstdlib>

#include "analytics/Analytics.h"
#include "app/BuildID.h"
#include "app/EnvironmentConfig.h"
#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/debug/DebugExtraInfo.h"
#include "match3/debug/DebugHost.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "platform/SystemInfo.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "shell/ApplicationContext.h"
#include "utils/ObjectUtil.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

std::string Joined(const std::optional<std::vector<std::string>>& errors) {
    std::string out;
    if (errors)
        for (size_t i = 0; i < errors->size(); ++i)
            out += (i == 0 ? "" : "\n\n") + (*errors)[i];
    return out;
}

void Merge(Record& into, const Record& from) {
    for (const auto& [key, value] : from)
        into.set(key, value);
}

// The number a text denotes, as a whole decimal text would be read; none for anything else.
std::optional<double> NumberOf(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

}  // namespace

DebugServer& DebugServer::Instance() {
    static DebugServer instance;
    return instance;
}

void DebugServer::Configure(const kestrel::EnvironmentConfig& environment) {
    Instance().configure(environment.text("DEBUG_URL"));
}

std::string DebugServer::CollectedLog() {
    kestrel::ILogBuffer* buffer = Log.getLogBuffer();
    const kestrel::ByteArray text = buffer ? buffer->getCollectedLog() : kestrel::ByteArray();
    return kestrel::Base64::encode(kestrel::Zlib::compress(text));
}

std::string DebugServer::TextForm(const Record& record) {
    std::string out;
    for (const std::string& key : kestrel::ObjectUtil::SortedKeys(record)) {
        if (!out.empty())
            out += "\n";
        out += key + ": " + kestrel::DebugFormat::Format(*record.find(key));
    }
    return out;
}

Record DebugServer::info(kestrel::ApplicationContext& context) const {
    Record info;
    DebugHost* host = DebugHost::Installed();
    if (host)
        Merge(info, host->sessionInfo());
    info.set("theme", Match3ThemeRegistry::Current().id);
    std::optional<Value> page = host ? host->pageExtraInfo() : std::nullopt;
    if (page) {
        if (page->isRecord())
            Merge(info, *page->asRecord());
        else if (!page->isNullish())
            Log.warning("debug", "The page's extra information is $(type), not an object",
                        Record{{"type", page->typeName()}});
    } else {
        info.set("os", kestrel::platform::SystemInfo::Current().osText);
        info.set("gpu", context.render_device().driverInfo());
    }
    Merge(info, DebugExtraInfo::Instance().info);
    info.set("build", kestrel::BuildID::ID);
    return info;
}

PromisePtr DebugServer::call(const std::string& method, Record args) {
    const std::string url = url_;
    // The log as it is now, not as it will be when the batch opens.
    args.set("log", CollectedLog());
    return Promise::Create(
        [url, method, args](const std::shared_ptr<kestrel::IPromiseResolver>& r) {
            if (url.empty())
                throw kestrel::Error(std::string("the debug service ") + Api +
                                     " has no server address (call \"" + method + "\")");
            auto batch = kestrel::ClientAPI(url, Api).startBatch();
            r->resolve(Value(batch->call(method, args)));
            batch->submit();
        });
}

PromisePtr DebugServer::sendLog() {
    return call("log", Record{});
}

PromisePtr DebugServer::sendErrors(const std::optional<std::vector<std::string>>& errors) {
    return call("error", Record{{"error", Joined(errors)}});
}

PromisePtr DebugServer::sendFeedback(const std::string& uid, const std::string& message,
                                     const std::string& email,
                                     kestrel::ApplicationContext& context) {
    Record args{
        {"uid", uid}, {"message", message}, {"email", email}, {"info", TextForm(info(context))}};
    const std::shared_ptr<Record> properties = kestrel::Analytics::Instance().getProperties();
    args.set("analytics", properties ? TextForm(*properties) : std::string());
    if (const Value* pp = DebugExtraInfo::Instance().info.find("pp");
        pp && pp->isString() && !pp->asString().empty()) {
        if (std::optional<double> number = NumberOf(pp->asString()))
            args.set("pp", *number);
        else
            Log.warning("debug", "The debug key pp is not a number ($(value)); it is not sent",
                        Record{{"value", *pp}});
    }
    return call("feedback", std::move(args));
}

}  // namespace match3
