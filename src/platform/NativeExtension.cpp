/*
 * Builds the values that cross the native bridge and holds the process-wide pointer to the current
 * extension. Each factory sets the kind and fills the one field that goes with it, leaving the
 * rest at their defaults, so readers must check the kind first.
 */
#include "platform/NativeExtension.h"

namespace kestrel::platform {
namespace {

NativeExtension*& Current() {
    static NativeExtension* current = nullptr;
    return current;
}

}  // namespace

NativeValue NativeValue::Bytes(std::vector<uint8_t> bytes) {
    NativeValue v;
    v.kind = Kind::Bytes;
    v.bytes = std::move(bytes);
    return v;
}

NativeValue NativeValue::Image(NativeBitmap bitmap) {
    NativeValue v;
    v.kind = Kind::Bitmap;
    v.bitmap = std::move(bitmap);
    return v;
}

NativeValue NativeValue::Array(std::vector<NativeValue> items) {
    NativeValue v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

NativeValue NativeValue::Error(std::string message) {
    NativeValue v;
    v.kind = Kind::Error;
    v.text = std::move(message);
    return v;
}

// Shares the text field with Text and Error, so only the kind tells a request id from a message.
NativeValue NativeValue::Pending(std::string requestId) {
    NativeValue v;
    v.kind = Kind::Pending;
    v.text = std::move(requestId);
    return v;
}

const char* NativeValue::kindName() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Text:
            return "text";
        case Kind::Number:
            return "number";
        case Kind::Boolean:
            return "boolean";
        case Kind::Bytes:
            return "bytes";
        case Kind::Bitmap:
            return "bitmap";
        case Kind::Array:
            return "array";
        case Kind::Error:
            return "error";
        case Kind::Pending:
            return "pending";
    }
    // Reached only when kind holds a value outside the enum.
    return "null";
}

NativeExtension* NativeExtension::Instance() {
    return Current();
}

// Stores the bare pointer without taking ownership, so the extension must outlive its
// installation. Passing the returned pointer back later restores the earlier state, even when it
// was null.
NativeExtension* NativeExtension::install(NativeExtension* extension) {
    NativeExtension* previous = Current();
    Current() = extension;
    return previous;
}

}  // namespace kestrel::platform
