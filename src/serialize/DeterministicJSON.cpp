#include "serialize/DeterministicJSON.h"

#include <algorithm>
#include <cmath>

#include "data/JsonText.h"
#include "data/NumberText.h"
#include "error/Error.h"
#include "utils/FreeList.h"
#include "utils/Utf16.h"

namespace kestrel {

FreeList<DeterministicJSON>& DeterministicJSON::pool() {
    static FreeList<DeterministicJSON> pool;
    return pool;
}

std::string DeterministicJSON::Stringify(const Value& value, const Value& prettyPrint) {
    DeterministicJSON* writer = pool().Take();
    std::string text;
    try {
        writer->start(prettyPrint);
        writer->write(value, 0);
        text = std::move(writer->out_);
    } catch (...) {
        pool().Give(writer);
        throw;
    }
    pool().Give(writer);
    return text;
}

ByteArray DeterministicJSON::GetBytes(const Value& value, const Value& prettyPrint) {
    std::string text = Stringify(value, prettyPrint);
    return ByteArray(std::vector<uint8_t>(text.begin(), text.end()));
}

void DeterministicJSON::start(const Value& prettyPrint) {
    out_.clear();
    std::string indent;
    if (prettyPrint.isNumber()) {
        double n = prettyPrint.asNumber();
        if (n > MAX_INDENT_BLANKS)
            throw Error("invalid prettyPrint parameter");
        if (n > 0)
            indent.assign(static_cast<size_t>(std::ceil(n)), ' ');
    } else if (prettyPrint.isString()) {
        indent = prettyPrint.asString();
    } else if (!prettyPrint.isNullish()) {
        throw Error("invalid prettyPrint parameter");
    }
    if (indent != indent_) {
        indent_ = std::move(indent);
        indents_.clear();
    }
}

void DeterministicJSON::lineBreak(size_t level) {
    if (indent_.empty())
        return;
    out_ += '\n';
    if (level == 0)
        return;
    while (indents_.size() < level)
        indents_.push_back(indents_.empty() ? indent_ : indents_.back() + indent_);
    out_ += indents_[level - 1];
}

void DeterministicJSON::write(const Value& value, size_t level) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            out_ += "null";
            break;
        case Value::Type::Boolean:
            out_ += value.asBool() ? "true" : "false";
            break;
        case Value::Type::Number:
            if (std::isfinite(value.asNumber()))
                NumberText::append(out_, value.asNumber());
            else
                out_ += "null";
            break;
        case Value::Type::String:
            JsonText::appendQuoted(out_, value.asString());
            break;
        case Value::Type::Array:
            writeArray(*value.asArray(), level);
            break;
        case Value::Type::Record:
            writeRecord(*value.asRecord(), level);
            break;
        case Value::Type::Bytes:
        case Value::Type::Error:
        case Value::Type::Object:
            writeRecord(Record(), level);
            break;
    }
}

void DeterministicJSON::open(char bracket, size_t level) {
    if (level >= MAX_DEPTH)
        throw Error("DeterministicJSON: value nested deeper than " + std::to_string(MAX_DEPTH) +
                    " levels");
    out_ += bracket;
}

void DeterministicJSON::writeArray(const ValueArray& array, size_t level) {
    open('[', level);
    bool first = true;
    for (const Value& element : array) {
        if (!first)
            out_ += ',';
        first = false;
        lineBreak(level + 1);
        write(element, level + 1);
    }
    lineBreak(level);
    out_ += ']';
}

void DeterministicJSON::writeRecord(const Record& record, size_t level) {
    std::vector<const std::pair<std::string, Value>*> entries;
    entries.reserve(record.size());
    for (const auto& entry : record)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
        int c = Utf16::Compare(a->first, b->first);
        return c != 0 ? c < 0 : a->first < b->first;
    });
    open('{', level);
    bool first = true;
    for (const auto* entry : entries) {
        if (!first)
            out_ += ',';
        first = false;
        lineBreak(level + 1);
        JsonText::appendQuoted(out_, entry->first);
        out_ += ':';
        write(entry->second, level + 1);
    }
    lineBreak(level);
    out_ += '}';
}

}  // namespace kestrel
