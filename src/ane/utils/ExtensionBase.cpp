/*
 * Carries calls to the native context and turns what comes back into game values and futures.
 * invoke converts an answer at once; the asynchronous variants put it in a future, and a pending
 * one is settled later by a status event whose text starts with the request id. onStatus sorts the
 * events and onAsyncResult settles the futures. The context must be open before the listener is
 * installed, and the listener must go before the object does.
 */
#include "ane/utils/ExtensionBase.h"

#include <exception>
#include <optional>

#include "ane/ANEError.h"
#include "ane/IAndroidSupport.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

constexpr const char* Sender = "ane";

// Converts recursively, so arrays may hold any other kind. Bytes and bitmaps are placed in new
// shared objects owned by the returned value.
Value FromNative(const platform::NativeValue& native) {
    using Kind = platform::NativeValue::Kind;
    switch (native.kind) {
        case Kind::Null:
            return Value(nullptr);
        case Kind::Text:
            return Value(native.text);
        case Kind::Number:
            return Value(native.number);
        case Kind::Boolean:
            return Value(native.boolean);
        case Kind::Bytes:
            return Value(std::make_shared<ByteArray>(native.bytes));
        case Kind::Bitmap:
            return Value(std::make_shared<DecodedBitmap>(
                Bitmap{native.bitmap.width, native.bitmap.height, native.bitmap.pixels}));
        case Kind::Array: {
            ValueArray items;
            items.reserve(native.items.size());
            for (const platform::NativeValue& item : native.items)
                items.push_back(FromNative(item));
            return Value(std::move(items));
        }
        case Kind::Error:
            // Raises from inside an array too: one error item discards the items already
            // converted.
            throw ANEError(native.text);
        case Kind::Pending:
            // The text is the request id, under which onAsyncResult later looks the future up.
            return Value(ANEFuture::Make(native.text));
    }
    return Value(nullptr);
}

// A decimal integer of at most nine digits, optionally negative; none for anything else.
std::optional<int> Decimal(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    // Nine digits cannot overflow a 32-bit int (999999999 fits), while ten could pass 2147483647.
    // A lone "-" is empty by now and is refused as well.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

Value BadFormat() {
    return Value::error(Error("bad response format"));
}

}  // namespace

std::shared_ptr<platform::INativeContext> ExtensionBase::OpenContext(const std::string& type) {
    platform::NativeExtension* native = platform::NativeExtension::Instance();
    if (!native)
        throw Error("no native extension on this platform to open the context '" + type + "'");
    std::shared_ptr<platform::INativeContext> context = native->open(ExtensionID, type);
    if (!context)
        throw Error("the native extension gave no context '" + type + "'");
    return context;
}

std::string ExtensionBase::UnknownStatusLine(const std::string& code, const std::string& level) {
    return "unknown status dispatched: '" + code + "' with '" + level + "'";
}

// name_ is declared before extension in the class and is therefore initialized first; OpenContext
// reads it, so the order of the two members matters.
ExtensionBase::ExtensionBase(std::string name)
    : name_(std::move(name)), extension(OpenContext(name_)) {
    extension->setStatusListener(
        [this](const std::string& code, const std::string& level) { onStatus(code, level); });
}

ExtensionBase::~ExtensionBase() {
    // The listener captures this, and the shared context can outlive the wrapper; a later event
    // would otherwise call into a destroyed object.
    extension->setStatusListener(nullptr);
}

void ExtensionBase::set_logger(Logger logger) {
    logger_ = std::move(logger);
}

Value ExtensionBase::invoke(const std::string& method, const Arguments& arguments) {
    return FromNative(extension->call(method, arguments));
}

ANEFuturePtr ExtensionBase::invoke_async(const std::string& method, const Arguments& arguments) {
    // An immediate error answer leaves as a raised ANEError before any future exists, not as a
    // failed future.
    const Value answer = invoke(method, arguments);
    if (ANEFuturePtr pending = answer.objectAs<ANEFuture>())
        return pending;
    auto future = std::make_shared<ANEFuture>();
    future->resolve(true, answer);
    return future;
}

ANEFuturePtr ExtensionBase::invoke_reading(const std::string& method, const Arguments& arguments,
                                           ANEFuture::AnswerReader reader) {
    const ANEFuturePtr call = invoke_async(method, arguments);
    // While the request is pending, the reader is stored on the future for onAsyncResult to apply.
    // Otherwise the answer is already a value, so only reader.value can serve.
    if (call->request_id() && !call->resolved()) {
        call->readAnswerWith(reader);
        return call;
    }
    return call->then([read = reader.value](bool success, const Value& data) {
        return success ? read(data) : Value(ANEFuture::Failed(data));
    });
}

bool ExtensionBase::onSpecialStatus(const std::string&, const std::string&) {
    return false;
}

void ExtensionBase::log(const std::string& message) {
    if (logger_)
        logger_(message);
    else
        Log.debug(Sender, "$(text)", Record{{"text", "ANE " + name_ + ": " + message}});
}

// The base's two codes are tested first, so an override of onSpecialStatus does not see "log" or
// "$async_result".
void ExtensionBase::onStatus(const std::string& code, const std::string& level) {
    if (code == "log")
        log(level);
    else if (code == "$async_result")
        onAsyncResult(level);
    else if (!onSpecialStatus(code, level))
        log(UnknownStatusLine(code, level));
}

void ExtensionBase::onAsyncResult(const std::string& level) {
    const size_t first = level.find('$');
    if (first == std::string::npos)
        return;
    const ANEFuturePtr future = ANEFuture::Get(level.substr(0, first));
    if (!future)
        return;
    const size_t second = level.find('$', first + 1);
    // When second is npos, second + 1 would wrap to 0 and search from the start again. For
    // "7$1$0$a$b" the marks are at 1, 3 and 5: id "7", status 1, format 0 and data "a$b", its own
    // "$" kept.
    const size_t third = second == std::string::npos ? second : level.find('$', second + 1);
    bool success = false;
    Value data;
    if (third == std::string::npos) {
        data = BadFormat();
    } else {
        const std::string_view view(level);
        const std::optional<int> status = Decimal(view.substr(first + 1, second - first - 1));
        const std::optional<int> format = Decimal(view.substr(second + 1, third - second - 1));
        const std::string_view text = view.substr(third + 1);
        if (!status || !format || (*format != FORMAT_STRING && *format != FORMAT_JSON)) {
            data = BadFormat();
        } else {
            const ANEFuture::AnswerReader& reader = future->answerReader();
            // A status other than 1 is a failure; its data is still decoded by format, but the
            // reader is skipped.
            const bool succeeded = *status == STATUS_SUCCESS;
            try {
                if (*format == FORMAT_STRING)
                    data = succeeded && reader.value ? reader.value(Value(text)) : Value(text);
                else
                    data = succeeded && reader.json ? reader.json(text) : JsonParser::parse(text);
                // Set only after the data was read: a reader or parser that raises leaves success
                // false, and its exception becomes the future's value.
                success = succeeded;
            } catch (...) {
                data = Value(std::current_exception());
            }
        }
    }
    // Kept apart from the block above so that a raising listener is not taken for an unreadable
    // answer.
    try {
        future->resolve(success, data);
    } catch (...) {
        Log.warning(Sender, "A listener of the native request $(id) failed: $(error)",
                    Record{{"id", *future->request_id()}, {"error", kestrel::CurrentErrorText()}});
    }
}

}  // namespace kestrel
