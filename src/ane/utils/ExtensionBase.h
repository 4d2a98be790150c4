#pragma once
// What the context wrappers of the native extension share: the context, opened for the
// wrapper's whole life; the synchronous and asynchronous call protocol; and the status
// events. "log" goes to the logger, "$async_result" answers a pending request ("id$status$
// format$data", split at the first three "$"), and any other code goes to onSpecialStatus,
// or else is logged as "unknown status dispatched: '<code>' with '<level>'".
//
// Without a logger a log text goes to the debug log (sender "ane") as "ANE <type>: <text>".
// An answer for a request that is not pending is dropped; one whose format is neither 0 (the
// text itself) nor 1 (JSON) fails its future with "bad response format", one whose JSON does
// not parse with the parser's error. A listener that raises while an answer is delivered is
// logged as a warning (sender "ane") and the next event is handled as usual.
//
// The wrappers publish no events of their own yet, so the base is no event dispatcher.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ane/ANEFuture.h"
#include "data/Value.h"
#include "platform/NativeExtension.h"

namespace kestrel {

class ExtensionBase {
public:
    static constexpr const char* ExtensionID = "com.tessaro.ane.tessaroane";
    static constexpr int STATUS_SUCCESS = 1;
    static constexpr int STATUS_ERROR = 0;
    static constexpr int FORMAT_STRING = 0;
    static constexpr int FORMAT_JSON = 1;

    using Logger = std::function<void(const std::string&)>;
    using Arguments = std::vector<platform::NativeValue>;

    // Opens the context of the type; raises kestrel::Error when the platform has no
    // extension or the extension cannot open it.
    explicit ExtensionBase(std::string name);
    virtual ~ExtensionBase();
    ExtensionBase(const ExtensionBase&) = delete;
    ExtensionBase& operator=(const ExtensionBase&) = delete;

    void set_logger(Logger logger);

    // Opens the context of the type of this game's extension; raises kestrel::Error when the
    // platform has no extension or the extension gives none. The standalone wrappers open
    // theirs the same way.
    static std::shared_ptr<platform::INativeContext> OpenContext(const std::string& type);
    // The line an unhandled status code is logged with.
    static std::string UnknownStatusLine(const std::string& code, const std::string& level);

protected:
    // The native value (bytes as a ByteArray, a bitmap as a DecodedBitmap, a pending request
    // as its ANEFuture); an ANEError answer is raised.
    Value invoke(const std::string& method, const Arguments& arguments = {});
    // The pending request's future; a plain answer as a future already succeeded with it.
    ANEFuturePtr invoke_async(const std::string& method, const Arguments& arguments = {});
    // invoke_async with the answer read as it arrives: a pending request's JSON answer straight
    // from its text by reader.json (no generic tree is built for a large answer), any other
    // answer by reader.value; a failed call keeps its value, a reader that raises fails.
    ANEFuturePtr invoke_reading(const std::string& method, const Arguments& arguments,
                                ANEFuture::AnswerReader reader);
    // A status code the base does not know; true when handled.
    virtual bool onSpecialStatus(const std::string& code, const std::string& level);
    void log(const std::string& message);

    const std::string name_;
    const std::shared_ptr<platform::INativeContext> extension;

private:
    void onStatus(const std::string& code, const std::string& level);
    void onAsyncResult(const std::string& level);

    Logger logger_;
};

}  // namespace kestrel
