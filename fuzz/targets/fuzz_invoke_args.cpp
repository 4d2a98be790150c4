// The invocation observer on arbitrary application arguments. The input is a run of
// invocations separated by "\n", each a list of arguments separated by zero bytes. Each
// invocation, delivered at once to a receiver, must make exactly the events its first
// argument calls for (worked out here from the address parser directly); held until a
// receiver is set, the invocations must deliver the newest event of each kind, in the order
// notification, file, Lua files. Handling never raises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/service/app/AppInvokeObserver.h"
#include "net/uri/URIParser.h"
#include "support/FuzzCheck.h"

using namespace match3;

namespace {

// Equality covers the kind and the whole value list in order, so two Lua events with the same
// paths in another order count as different.
struct Event {
    std::string kind;  // "notification", "file", "lua"
    std::vector<std::string> values;
    bool operator==(const Event& other) const {
        return kind == other.kind && values == other.values;
    }
};

// Keeps the callbacks in the order they arrive, as one list across all kinds, so a comparison with
// the expected list also checks the order of delivery.
class Recorder : public IInvokeReceiver {
public:
    void onNotification(const std::string& type) override {
        events.push_back({"notification", {type}});
    }
    void onOpenFile(const std::string& path) override { events.push_back({"file", {path}}); }
#if defined(GEMVALE_DEVELOPER)
    void onLuaFile(const std::vector<std::string>& paths) override {
        events.push_back({"lua", paths});
    }
#endif
    std::vector<Event> events;
};

// Empty parts are kept: n separators give n + 1 parts, so "a", separator, separator, "b" gives
// "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// The model the observer is held to. The order of the tests matters: an address that ends in
// ".match3" is a file and is never parsed as an address.
std::vector<Event> expected(const std::vector<std::string>& args) {
    if (args.empty())
        return {};
    const std::string& first = args.front();
    const std::string end = ".match3";
    // The length test must come first: the sizes are unsigned, so the subtraction would wrap for a
    // shorter argument.
    if (first.size() >= end.size() &&
        first.compare(first.size() - end.size(), end.size(), end) == 0)
        return {{"file", {first}}};
    if (first == "--runscript") {
#if defined(GEMVALE_DEVELOPER)
        // "--runscript" alone still makes an event, with an empty path list.
        return {{"lua", std::vector<std::string>(args.begin() + 1, args.end())}};
#else
        return {};
#endif
    }
    kestrel::URI uri;
    try {
        uri = kestrel::URIParser::Parse(first);
    } catch (const std::exception&) {
        return {};
    }
    std::vector<Event> out;
    // Each "type" parameter makes its own event, so type=a and type=b give two in that order; one
    // without a value gives an empty type.
    if (uri.host == "bynotif")
        for (const kestrel::URIParam& p : uri.vars)
            if (p.key == "type")
                out.push_back({"notification", {p.value.value_or("")}});
    return out;
}

std::string describe(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        out += e.kind + "(";
        for (const std::string& v : e.values)
            out += "[" + v + "]";
        out += ") ";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(kestrel::fuzz::textOf(data, size));
    std::vector<std::vector<std::string>> invocations;
    for (const std::string& line : split(input, '\n')) {
        std::vector<std::string> args = split(line, '\0');
        // An empty line splits into one empty part; it becomes an invocation with no arguments at
        // all. A line of a single zero byte stays two empty arguments.
        if (args.size() == 1 && args[0].empty())
            args.clear();
        invocations.push_back(std::move(args));
    }

    AppInvokeObserver direct;
    Recorder now;
    direct.setReceiver(&now);
    std::vector<Event> all;
    for (const auto& args : invocations) {
        now.events.clear();
        kestrel::fuzz::mustSucceed("handling an invocation", [&] { direct.onInvoke(args); });
        const std::vector<Event> want = expected(args);
        if (!(now.events == want))
            kestrel::fuzz::fault("an invocation made other events",
                                 describe(want) + "| " + describe(now.events));
        all.insert(all.end(), want.begin(), want.end());
    }

    AppInvokeObserver held;
    for (const auto& args : invocations)
        kestrel::fuzz::mustSucceed("holding an invocation", [&] { held.onInvoke(args); });
    std::vector<Event> newest;
    // Searching from the back finds the newest of each kind: notification a, file x, notification
    // b leave notification b, then file x.
    for (const char* kind : {"notification", "file", "lua"})
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->kind == kind) {
                newest.push_back(*it);
                break;
            }
    Recorder later;
    // Setting the receiver must deliver the held events before it returns, since they are compared
    // right after.
    held.setReceiver(&later);
    if (!(later.events == newest))
        kestrel::fuzz::fault("the held events differ",
                             describe(newest) + "| " + describe(later.events));
    // Delivery must use up the held events, so a second receiver gets none.
    Recorder again;
    held.setReceiver(&again);
    if (!again.events.empty())
        kestrel::fuzz::fault("held events were delivered twice");
    return 0;
}
