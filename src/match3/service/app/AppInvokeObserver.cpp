/*
 * Sorts the arguments of an invocation into a file, script or notification event. onInvoke makes
 * the choice, and notification, openFile and luaFiles either call the receiver at once or store
 * the event in the slot of its kind. setReceiver later empties those slots into the new receiver.
 * Initialize has to run before Instance() gives an observer.
 */
#include "match3/service/app/AppInvokeObserver.h"

#include <exception>

#include "log/Logger.h"
#include "net/uri/URIParser.h"

namespace match3 {

using kestrel::Log;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

constexpr const char* Sender = "invoke";

std::unique_ptr<AppInvokeObserver>& Installed() {
    static std::unique_ptr<AppInvokeObserver> observer;
    return observer;
}

Value ListOf(const std::vector<std::string>& texts) {
    ValueArray list;
    list.reserve(texts.size());
    for (const std::string& t : texts)
        list.emplace_back(t);
    return Value(std::move(list));
}

bool EndsWith(const std::string& text, std::string_view end) {
    // The length is tested first because the subtraction is unsigned and would wrap for a shorter
    // text. With the 7 characters of ".match3", "a.match3" is compared from index 1 and "a" is
    // refused at once. Case matters.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void AppInvokeObserver::Initialize() {
    if (!Installed())
        Installed() = std::make_unique<AppInvokeObserver>();
}

AppInvokeObserver* AppInvokeObserver::Instance() {
    return Installed().get();
}

void AppInvokeObserver::ResetForTesting() {
    Installed().reset();
}

void AppInvokeObserver::onInvoke(const std::vector<std::string>& args) {
    Log.trace(Sender, "Invoke command: $(cmd)", Record{{"cmd", ListOf(args)}});
    if (args.empty())
        return;
    // The block spans the delivery as well, so a std::exception thrown by the receiver is also
    // logged here and goes no further.
    try {
        const std::string& first = args.front();
        if (EndsWith(first, ".match3")) {
            openFile(first);
        } else if (first == "--runscript") {
            Log.trace(Sender, "Found runscript");
            // args is not empty here, so begin() + 1 is valid; "--runscript" alone gives an empty
            // list.
            luaFiles(std::vector<std::string>(args.begin() + 1, args.end()));
        } else {
            const kestrel::URI uri = kestrel::URIParser::Parse(first);
            if (uri.host != "bynotif")
                return;
            for (const kestrel::URIParam& param : uri.vars) {
                if (param.key != "type")
                    continue;
                // The query "type=a&type=b" makes two events, "a" and then "b". Without a receiver
                // the second overwrites the first, and "b" is what stays held.
                const std::string type = param.value.value_or("");
                Log.trace(Sender, "Invoked with notification type $(type)", Record{{"type", type}});
                notification(type);
            }
        }
    } catch (const std::exception& e) {
        Log.warning(Sender, "Unable to parse: $(args)",
                    Record{{"args", ListOf(args)}, {"error", std::string(e.what())}});
    }
}

void AppInvokeObserver::setReceiver(IInvokeReceiver* receiver) {
    receiver_ = receiver;
    if (!receiver_)
        return;
    if (heldNotification_) {
        const std::string type = std::move(*heldNotification_);
        // A moved-from optional still counts as filled, so it has to be reset. This happens before
        // the call, because a receiver that calls setReceiver from its handler would otherwise get
        // the same event again.
        heldNotification_.reset();
        receiver_->onNotification(type);
    }
    // receiver_ is tested again because the delivery above may have called reset() or set another
    // receiver.
    if (receiver_ && heldFile_) {
        const std::string path = std::move(*heldFile_);
        heldFile_.reset();
        receiver_->onOpenFile(path);
    }
#if defined(GEMVALE_DEVELOPER)
    if (receiver_ && heldLuaFiles_) {
        const std::vector<std::string> paths = std::move(*heldLuaFiles_);
        heldLuaFiles_.reset();
        receiver_->onLuaFile(paths);
    }
#endif
}

void AppInvokeObserver::notification(const std::string& type) {
    if (receiver_)
        receiver_->onNotification(type);
    else
        heldNotification_ = type;
}

void AppInvokeObserver::openFile(const std::string& path) {
    if (receiver_)
        receiver_->onOpenFile(path);
    else
        heldFile_ = path;
}

void AppInvokeObserver::luaFiles(std::vector<std::string> paths) {
#if defined(GEMVALE_DEVELOPER)
    if (receiver_)
        receiver_->onLuaFile(paths);
    else
        heldLuaFiles_ = std::move(paths);
#else
    Log.warning(Sender, "Lua files run only in developer builds; ignored $(files)",
                Record{{"files", ListOf(paths)}});
#endif
}

}  // namespace match3
