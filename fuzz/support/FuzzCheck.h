#pragma once
// What the fuzz targets share: telling the errors that bad input may cleanly raise from real
// faults, and reporting a fault by aborting, so that libFuzzer keeps the input that caused it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "utils/ByteArray.h"

namespace kestrel::fuzz {

// Prints what went wrong and aborts.
[[noreturn]] void fault(std::string_view what, std::string_view detail = {});

// Runs a read of untrusted input. False when it failed with an error that bad input may
// raise: the framework's errors (KestrelError, RangeError, ZlibLimitError, ...), the level
// reader's LevelParseError/LevelDataError, EngineExternalError, std::invalid_argument. Any
// other exception, EngineInternalError (a broken invariant) included, is a fault.
bool readsCleanly(const std::function<void()>& read);

// Runs a step that must succeed, such as reading back what a writer of the project has just
// written, or writing what was read; any exception is a fault named by `what`.
void mustSucceed(std::string_view what, const std::function<void()>& step);

// A fault unless both byte sequences are equal; names `what` and the first differing offset.
void expectSame(std::string_view what, std::string_view first, std::string_view second);
inline void expectSame(std::string_view what, const ByteArray& first, const ByteArray& second) {
    expectSame(what, first.view(), second.view());
}

inline ByteArray bytesOf(const uint8_t* data, size_t size) {
    ByteArray bytes;
    bytes.writeBytes(data, size);
    bytes.setPosition(0);
    return bytes;
}

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kestrel::fuzz
