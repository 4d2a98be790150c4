#pragma once
// The Android build's native extension, as the game sees it: contexts opened by extension id
// and context type, each with named native functions called synchronously and status events
// (a code and a level text) delivered on the main thread between frames.
//
// A native function answers null, a text, a number, a boolean, bytes, a bitmap, an error with
// a message, or a pending request named by a text id unique in the process, whose answer
// comes later as the status event "$async_result".
//
// Linux and the web have no backend: Instance() is null unless a stand-in is installed (tests
// and developer builds install ScriptedNativeExtension). The Android backend lives in the
// Android build, which this tree does not compile.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::platform {

struct NativeBitmap {
    int32_t width = 0;
    int32_t height = 0;
    // Premultiplied BGRA, width * height * 4 bytes.
    std::vector<uint8_t> pixels;
};

// A value crossing the bridge. Arguments are texts, numbers, booleans, arrays and bytes; an
// answer is any kind but an array.
struct NativeValue {
    enum class Kind { Null, Text, Number, Boolean, Bytes, Bitmap, Array, Error, Pending };

    NativeValue() = default;
    NativeValue(const char* text) : kind(Kind::Text), text(text) {}
    NativeValue(std::string text) : kind(Kind::Text), text(std::move(text)) {}
    NativeValue(double number) : kind(Kind::Number), number(number) {}
    NativeValue(int number) : kind(Kind::Number), number(number) {}
    NativeValue(bool boolean) : kind(Kind::Boolean), boolean(boolean) {}

    static NativeValue Bytes(std::vector<uint8_t> bytes);
    static NativeValue Image(NativeBitmap bitmap);
    static NativeValue Array(std::vector<NativeValue> items);
    static NativeValue Error(std::string message);
    static NativeValue Pending(std::string requestId);

    // "null", "text", "number", "boolean", "bytes", "bitmap", "array", "error", "pending".
    const char* kindName() const;

    Kind kind = Kind::Null;
    // The text, the error's message or the pending request's id.
    std::string text;
    double number = 0;
    bool boolean = false;
    std::vector<uint8_t> bytes;
    NativeBitmap bitmap;
    std::vector<NativeValue> items;
};

class INativeContext {
public:
    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

    virtual ~INativeContext() = default;
    // Calls the native function; raises kestrel::Error when the context has no such function.
    virtual NativeValue call(const std::string& name, const std::vector<NativeValue>& args) = 0;
    // The one receiver of the context's status events; null stops them.
    virtual void setStatusListener(StatusListener listener) = 0;
};

class NativeExtension {
public:
    virtual ~NativeExtension() = default;
    // Opens a context; raises kestrel::Error naming the extension and the type when there is
    // none.
    virtual std::shared_ptr<INativeContext> open(const std::string& extensionId,
                                                 const std::string& contextType) = 0;

    // The extension of this build, or null where there is none.
    static NativeExtension* Instance();
    // Makes the extension current (null: none); returns the previous one.
    static NativeExtension* install(NativeExtension* extension);
};

}  // namespace kestrel::platform
