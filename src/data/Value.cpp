/*
 * Keeps records as a plain vector of key and value pairs searched from the front, which preserves
 * insertion order at a cost that grows with the number of entries. Lookup, replacement and removal
 * act on the first match, so a duplicate brought in by append stays hidden behind the earlier
 * entry. The rest names and compares values by the variant alternative they hold.
 */
#include "data/Value.h"

#include <typeinfo>

namespace kestrel {

// Going through set folds repeated keys: {a:1, b:2, a:3} becomes a:3, b:2, with a in its first
// place.
Record::Record(std::initializer_list<std::pair<std::string, Value>> entries) {
    for (const auto& e : entries)
        set(e.first, e.second);
}

namespace {

// The length and the first byte tell most keys apart before the bytes are compared.
bool isKey(const std::string& entry, std::string_view key) {
    return entry.size() == key.size() && (key.empty() || (entry[0] == key[0] && entry == key));
}

}  // namespace

Value* Record::find(std::string_view key) {
    for (auto& e : entries_)
        if (isKey(e.first, key))
            return &e.second;
    return nullptr;
}

const Value* Record::find(std::string_view key) const {
    for (const auto& e : entries_)
        if (isKey(e.first, key))
            return &e.second;
    return nullptr;
}

// Adding an entry may move the vector's storage, so pointers from an earlier find must not be used
// afterwards.
void Record::set(std::string key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool Record::remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

std::string Value::typeName() const {
    switch (type()) {
        case Type::Undefined:
            return "undefined";
        case Type::Null:
            return "null";
        case Type::Boolean:
            return "Boolean";
        case Type::Number:
            return "Number";
        case Type::String:
            return "String";
        case Type::Array:
            return "Array";
        case Type::Record:
            return "Object";
        case Type::Bytes:
            return "kestrel::ByteArray";
        case Type::Error:
            return "Error";
        case Type::Object:
            return asObject()->className();
    }
    return "unknown";
}

// Different types are never equal, so undefined differs from null; NaN differs from itself.
bool operator==(const Value& a, const Value& b) {
    return a.v_ == b.v_;
}

}  // namespace kestrel
