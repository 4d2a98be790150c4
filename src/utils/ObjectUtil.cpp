/*
 * Copies, checks and reads plain data held in Value trees. Slicing and checking are two recursive
 * walks over the same type switch, both starting at depth 0 and throwing the same messages, so a
 * change to what counts as plain data must be made in both. The getters look their key up once,
 * test the type, and then return or throw through one shared helper. Those with a default use it
 * only for an absent key; the Require ones treat an absent key like a value of the wrong type.
 */
#include "utils/ObjectUtil.h"

#include <algorithm>
#include <cmath>

#include "error/Error.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

// Never returns, so the getters can use the pointer they looked up right after a failed test, with
// no further branch.
[[noreturn]] void invalid(std::string_view key, const char* expected) {
    std::string message = "invalid value for '";
    message.append(key).append("': expected ").append(expected);
    throw Error(message);
}

// depth counts the lists and records around the value. With a limit of 256, containers at depths 0
// to 255 are copied and one at 256 throws, while a number or text at depth 256 still passes,
// because only containers test the depth.
Value slice(const Value& value, int depth) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
        case Value::Type::Boolean:
        case Value::Type::Number:
        case Value::Type::String:
            return value;
        case Value::Type::Array:
            if (depth < ObjectUtil::kMaxSliceDepth) {
                ValueArray copy;
                copy.reserve(value.asArray()->size());
                for (const Value& e : *value.asArray())
                    copy.push_back(slice(e, depth + 1));
                return Value(std::move(copy));
            }
            throw Error("cannot slice '" + value.typeName() + "': nested deeper than " +
                        std::to_string(ObjectUtil::kMaxSliceDepth) + " levels");
        case Value::Type::Record:
            if (depth < ObjectUtil::kMaxSliceDepth) {
                // The source's keys are its own, so each is appended without a search.
                Record copy;
                for (const auto& [key, v] : *value.asRecord())
                    copy.append(key, slice(v, depth + 1));
                return Value(std::move(copy));
            }
            throw Error("cannot slice '" + value.typeName() + "': nested deeper than " +
                        std::to_string(ObjectUtil::kMaxSliceDepth) + " levels");
        default:
            throw Error("cannot slice '" + value.typeName() + "'");
    }
}

// Visits elements in the same order as slice and tests the depth before going into a container, so
// the first offending element raises the same message in both.
void requirePlain(const Value& value, int depth) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
        case Value::Type::Boolean:
        case Value::Type::Number:
        case Value::Type::String:
            return;
        case Value::Type::Array:
        case Value::Type::Record:
            if (depth >= ObjectUtil::kMaxSliceDepth)
                throw Error("cannot slice '" + value.typeName() + "': nested deeper than " +
                            std::to_string(ObjectUtil::kMaxSliceDepth) + " levels");
            // The else pairs with the isArray test. An unbraced if added inside the first loop
            // would capture it.
            if (value.isArray())
                for (const Value& e : *value.asArray())
                    requirePlain(e, depth + 1);
            else
                for (const auto& entry : *value.asRecord())
                    requirePlain(entry.second, depth + 1);
            return;
        default:
            throw Error("cannot slice '" + value.typeName() + "'");
    }
}

}  // namespace

void ObjectUtil::RequirePlain(const Value& value) {
    requirePlain(value, 0);
}

std::vector<std::string> ObjectUtil::SortedKeys(const Record& record) {
    std::vector<std::string> keys;
    keys.reserve(record.size());
    for (const auto& entry : record)
        keys.push_back(entry.first);
    // UTF-16 order is not byte order: U+1F600 starts with unit D83D and sorts before U+FF5E,
    // though its first UTF-8 byte F0 is above EF.
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return Utf16::Compare(a, b) < 0; });
    return keys;
}

bool ObjectUtil::HasKeys(const Record& record) {
    return !record.empty();
}

Value ObjectUtil::Slice(const Value& value) {
    return slice(value, 0);
}

std::string ObjectUtil::GetString(const Record& record, std::string_view key,
                                  std::string defaultValue) {
    const Value* v = record.find(key);
    if (!v)
        return defaultValue;
    if (!v->isString())
        invalid(key, "String");
    return v->asString();
}

bool ObjectUtil::GetBool(const Record& record, std::string_view key, bool defaultValue) {
    const Value* v = record.find(key);
    if (!v)
        return defaultValue;
    if (!v->isBool())
        invalid(key, "Boolean");
    return v->asBool();
}

double ObjectUtil::GetNumber(const Record& record, std::string_view key, double defaultValue) {
    const Value* v = record.find(key);
    if (!v)
        return defaultValue;
    if (!v->isNumber())
        invalid(key, "Number");
    return v->asNumber();
}

std::string ObjectUtil::RequireString(const Record& record, std::string_view key) {
    const Value* v = record.find(key);
    // The pointer test comes first, so an absent key never reaches isString.
    if (!v || !v->isString())
        invalid(key, "String");
    return v->asString();
}

int32_t ObjectUtil::RequireInt(const Record& record, std::string_view key) {
    const Value* v = record.find(key);
    if (!v || !v->isNumber())
        invalid(key, "int");
    double d = v->asNumber();
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // rejected too. It must come before the cast, since converting an out-of-range double to
    // int32_t is undefined. 1.5 is in range but differs from its truncation 1, so it throws.
    if (!(d >= -2147483648.0 && d <= 2147483647.0) || std::trunc(d) != d)
        invalid(key, "int");
    return static_cast<int32_t>(d);
}

std::shared_ptr<ValueArray> ObjectUtil::RequireArray(const Record& record, std::string_view key) {
    const Value* v = record.find(key);
    if (!v || !v->isArray())
        invalid(key, "Array");
    return v->asArray();
}

}  // namespace kestrel
