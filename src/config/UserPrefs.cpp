/*
 * Holds preferences as an ordered list of keys and JSON texts, mirrored in one local record.
 * Opening the record filters out texts that do not parse, so reads can parse without a guard.
 * Changes go to the record first and reach memory only once that write has returned.
 */
#include "config/UserPrefs.h"

#include <algorithm>

#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

// Values JSON cannot hold are refused before anything is written. depth: the number of
// arrays and records around the value.
void checkStorable(const Value& value, std::string_view key, size_t depth) {
    // Tested before descending, which also bounds the recursion. With a limit of 2, [[1]] passes,
    // its inner array being at depth 1, while [[[]]] is refused at depth 2. A plain value at the
    // limit is fine.
    if ((value.isArray() || value.isRecord()) && depth >= JsonText::MAX_DEPTH)
        throw Error("UserPrefs: the value under \"" + std::string(key) + "\" nests deeper than " +
                    std::to_string(JsonText::MAX_DEPTH) + " levels");
    switch (value.type()) {
        case Value::Type::Array:
            for (const Value& element : *value.asArray())
                checkStorable(element, key, depth + 1);
            break;
        case Value::Type::Record:
            for (const auto& [k, member] : *value.asRecord())
                checkStorable(member, key, depth + 1);
            break;
        case Value::Type::Bytes:
        case Value::Type::Error:
        case Value::Type::Object:
            throw Error("UserPrefs: cannot store a value of type " + value.typeName() +
                        " under \"" + std::string(key) + "\"");
        // Undefined and non-finite numbers pass, since they have a JSON form as null.
        default:
            break;
    }
}

}  // namespace

UserPrefs& UserPrefs::Instance() {
    static UserPrefs instance(platform::LocalRecords::current());
    return instance;
}

UserPrefs::UserPrefs(platform::LocalRecords& records) : records_(records) {
    platform::LocalRecords::Entries stored;
    try {
        stored = records_.read(RECORD_NAME, LOCAL_PATH);
    } catch (const Error& e) {
        Log.warning("userprefs", "Preferences unavailable: $(error)",
                    Value(Record{{"error", e.message()}}));
        return;
    }
    for (auto& [key, text] : stored) {
        try {
            JsonParser::parse(text);
        } catch (const Error& e) {
            Log.warning("userprefs", "Dropped the unreadable preference $(key): $(error)",
                        Value(Record{{"key", key}, {"error", e.message()}}));
            continue;
        }
        entries_.emplace_back(std::move(key), std::move(text));
    }
}

// A linear search in stored order. A key holding null returns a null Value, which differs from the
// empty optional of an absent key.
std::optional<Value> UserPrefs::read(std::string_view key) const {
    for (const auto& [k, text] : entries_)
        if (k == key)
            return JsonParser::parse(text);
    return std::nullopt;
}

void UserPrefs::write(std::string_view key, const Value& value) {
    checkStorable(value, key, 0);
    // Edits are made on a copy, so an error anywhere below leaves entries_ untouched.
    platform::LocalRecords::Entries next = entries_;
    std::string text = DeterministicJSON::Stringify(value);
    // Texts that are not UTF-8 would make JSON that never reads back.
    try {
        JsonParser::parse(text);
    } catch (const Error& e) {
        throw Error("UserPrefs: the value under \"" + std::string(key) +
                    "\" cannot be stored: " + e.message());
    }
    // An existing key keeps its place in the list, and a new one goes to the end.
    auto it = std::find_if(next.begin(), next.end(), [&](const auto& e) { return e.first == key; });
    if (it != next.end())
        it->second = std::move(text);
    else
        next.emplace_back(std::string(key), std::move(text));
    // Must come before the assignment to entries_: if it throws, memory still matches the last
    // good record.
    records_.write(RECORD_NAME, LOCAL_PATH, next);
    entries_ = std::move(next);
}

void UserPrefs::clear() {
    // The same order as in write: a failed write keeps the preferences.
    records_.write(RECORD_NAME, LOCAL_PATH, {});
    entries_.clear();
}

}  // namespace kestrel
