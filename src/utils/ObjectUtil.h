#pragma once
// Helpers for plain data records (configuration files, server answers, script tables).
// The typed getters raise kestrel::Error (nothing is logged) with the message
// "invalid value for '<key>': expected String" (Boolean, Number, int, Array likewise).
// A key holding null counts as present and fails every type test.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"

namespace kestrel {

struct ObjectUtil {
    // The record's keys sorted by UTF-16 code units.
    static std::vector<std::string> SortedKeys(const Record& record);
    static bool HasKeys(const Record& record);
    // Deep copy of plain data: lists and records are copied recursively, numbers, booleans,
    // texts, null and undefined are returned as they are. Anything else raises
    // "cannot slice '<type name>'"; so does nesting deeper than kMaxSliceDepth (a cycle).
    static Value Slice(const Value& value);
    // Raises what Slice would raise for the value, copying nothing.
    static void RequirePlain(const Value& value);
    static constexpr int kMaxSliceDepth = 256;

    static std::string GetString(const Record& record, std::string_view key,
                                 std::string defaultValue);
    static bool GetBool(const Record& record, std::string_view key, bool defaultValue);
    static double GetNumber(const Record& record, std::string_view key, double defaultValue);
    static std::string RequireString(const Record& record, std::string_view key);
    // A number with an integral value in the signed 32-bit range.
    static int32_t RequireInt(const Record& record, std::string_view key);
    static std::shared_ptr<ValueArray> RequireArray(const Record& record, std::string_view key);
};

}  // namespace kestrel
