// Status events of the native extension's contexts on arbitrary codes and levels. The input
// is a run of events separated by "\n", each a code and a level separated by a zero byte (no
// zero byte: the code "$async_result"); each goes to a context on the plain call protocol
// and to the "admob" context. Before each event, the request named by the level's text up to
// its first "$" is pending. Handling never raises; an answer settles its request exactly when
// the level has a "$" and succeeds only for status "1" in format 0 (the text after the third
// "$") or 1; the admob context's ad status events reach its callback once, split at the
// first colon, and no other code does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ane/ANEFuture.h"
#include "ane/AdMobExtension.h"
#include "ane/utils/ExtensionBase.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "support/FuzzCheck.h"

namespace {

using kestrel::platform::ScriptedNativeExtension;

class PlainExtension : public kestrel::ExtensionBase {
public:
    PlainExtension() : ExtensionBase("plain") {}
};

std::vector<std::string> Split(const std::string& text, char separator) {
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

ScriptedNativeExtension& Native() {
    static ScriptedNativeExtension* native = [] {
        ScriptedNativeExtension::Script script;
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        script.contexts["plain"];
        script.contexts["admob"];
        auto* made = new ScriptedNativeExtension(script);
        kestrel::platform::NativeExtension::install(made);
        return made;
    }();
    return *native;
}

// The field as a decimal integer (an optional "-" and one to nine digits), or -1000000000.
long Decimal(const std::string& field) {
    const bool negative = !field.empty() && field[0] == '-';
    const std::string digits = negative ? field.substr(1) : field;
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return -1000000000;
    return negative ? -std::stol(digits) : std::stol(digits);
}

void CheckAnswer(const std::string& level, const kestrel::ANEFuturePtr& future) {
    const size_t first = level.find('$');
    if (first == std::string::npos) {
        if (future->resolved())
            kestrel::fuzz::fault("a level without '$' settled a request", level);
        return;
    }
    if (!future->resolved())
        kestrel::fuzz::fault("an answer left its pending request unsettled", level);
    if (kestrel::ANEFuture::Get(level.substr(0, first)))
        kestrel::fuzz::fault("a settled request is still pending", level);
    if (!future->success())
        return;
    const std::vector<std::string> parts = Split(level, '$');
    if (parts.size() < 4 || Decimal(parts[1]) != 1 ||
        (Decimal(parts[2]) != 0 && Decimal(parts[2]) != 1))
        kestrel::fuzz::fault("an answer succeeded without status 1 in format 0 or 1", level);
    const std::string data = level.substr(level.find('$', level.find('$', first + 1) + 1) + 1);
    if (Decimal(parts[2]) == 0 && !(future->data().isString() && future->data().asString() == data))
        kestrel::fuzz::fault("a text answer lost its data", level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(kestrel::fuzz::textOf(data, size));
    ScriptedNativeExtension& native = Native();
    PlainExtension plain;
    kestrel::AdMobExtension admob;
    plain.set_logger([](const std::string&) {});
    admob.set_logger([](const std::string&) {});
    std::vector<std::string> heard;
    admob.setAdStatusCallback(
        [&](const std::string& type, const std::string& block, const std::string& status) {
            heard.push_back(type + "\n" + block + "\n" + status);
        });
    for (const std::string& line : Split(input, '\n')) {
        const size_t zero = line.find('\0');
        const std::string code = zero == std::string::npos ? "$async_result" : line.substr(0, zero);
        const std::string level = zero == std::string::npos ? line : line.substr(zero + 1);
        for (const char* context : {"plain", "admob"}) {
            const std::string id = level.substr(0, level.find('$'));
            kestrel::ANEFuturePtr pending;
            if (!id.empty() && !kestrel::ANEFuture::Get(id))
                pending = kestrel::ANEFuture::Make(id);
            heard.clear();
            kestrel::fuzz::mustSucceed("handling a status event",
                                       [&] { native.emit(context, code, level); });
            if (pending && code == "$async_result")
                CheckAnswer(level, pending);
            if (pending)
                pending->resolve(false, kestrel::Value());
            const bool adStatus = code == "rewarded_ad_status" || code == "inter_ad_status";
            const size_t expected = std::string(context) == "admob" && adStatus ? 1 : 0;
            if (heard.size() != expected)
                kestrel::fuzz::fault("the ad status callback was called a wrong number of times",
                                     code);
            if (expected) {
                const size_t colon = level.find(':');
                const std::string want =
                    std::string(code == "rewarded_ad_status" ? "rewarded" : "inter") + "\n" +
                    (colon == std::string::npos ? "" : level.substr(colon + 1)) + "\n" +
                    level.substr(0, colon);
                if (heard[0] != want)
                    kestrel::fuzz::fault("an ad status event was split wrongly", level);
            }
        }
    }
    if (kestrel::ANEFuture::ActiveCount() != 0)
        kestrel::fuzz::fault("requests were left pending");
    return 0;
}
