/*
 * Answers tagged reads from a value tree in memory, resolving each tag against current_, the value
 * being read. Entering an object or a list saves current_, array_ and index_ on the stack saved_,
 * and the list flag of the top entry tells which end call fits. List elements push nothing: they
 * replace current_, and ending one puts back the record that holds the list.
 */
#include "serialize/ReadObject.h"

#include <cmath>

#include "data/Base64.h"
#include "error/Error.h"
#include "utils/ByteArray.h"

namespace kestrel {

int32_t ReadObject::toInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

void ReadObject::setSource(Value record) {
    finalize();
    root_ = std::move(record);
    current_ = root_;
}

void ReadObject::finalize() {
    root_ = Value();
    current_ = Value();
    array_.reset();
    index_ = 0;
    saved_.clear();
}

const Value* ReadObject::member(std::string_view tag) const {
    return current_.isRecord() ? current_.asRecord()->find(tag) : nullptr;
}

bool ReadObject::readBoolean(std::string_view tag, bool def) {
    const Value* v = member(tag);
    return v && v->isBool() ? v->asBool() : def;
}

int32_t ReadObject::readInt(std::string_view tag, int32_t def) {
    const Value* v = member(tag);
    return v && v->isNumber() ? toInt32(v->asNumber()) : def;
}

double ReadObject::readNumber(std::string_view tag, double def) {
    const Value* v = member(tag);
    return v && v->isNumber() ? v->asNumber() : def;
}

std::optional<std::string> ReadObject::readString(std::string_view tag,
                                                  std::optional<std::string> def) {
    const Value* v = member(tag);
    return v && v->isString() ? std::optional<std::string>(v->asString()) : def;
}

bool ReadObject::readData(std::string_view tag, ByteArray& out) {
    const Value* v = member(tag);
    if (!v || !v->isString())
        return false;
    // Decoding into a local first leaves out unchanged when the text cannot be decoded.
    ByteArray bytes;
    try {
        bytes = Base64::decode(v->asString());
    } catch (const Error&) {
        return false;
    }
    out.clear();
    out.writeBytes(bytes);
    out.setPosition(0);
    return true;
}

void ReadObject::checkDepth(const char* operation) const {
    if (saved_.size() >= MAX_DEPTH)
        throw Error(std::string("ReadObject: ") + operation + " nests deeper than " +
                    std::to_string(MAX_DEPTH) + " levels");
}

bool ReadObject::beginReadObject(std::string_view tag) {
    const Value* v = member(tag);
    // Any value that is not nullish can be entered; inside a number, for example, member finds
    // nothing and reads give their defaults.
    if (!v || v->isNullish())
        return false;
    checkDepth("beginReadObject");
    Value next = *v;
    // The record read so far is saved as it is left, without a copy.
    saved_.push_back({std::move(current_), array_, index_, false});
    current_ = std::move(next);
    return true;
}

void ReadObject::endReadObject() {
    if (saved_.empty() || saved_.back().list)
        throw Error("ReadObject: endReadObject without an entered object");
    // array_ and index_ need no restoring, since a list begun inside the object has put them back
    // in endReadList.
    current_ = std::move(saved_.back().record);
    saved_.pop_back();
}

bool ReadObject::beginReadList(std::string_view tag) {
    const Value* v = member(tag);
    if (!v || !v->isArray())
        return false;
    std::shared_ptr<ValueArray> array = v->asArray();
    checkDepth("beginReadList");
    // current_ is copied, not moved, because reads before the first element still address this
    // record.
    saved_.push_back({current_, array_, index_, true});
    array_ = std::move(array);
    index_ = 0;
    return true;
}

void ReadObject::endReadList() {
    if (saved_.empty() || !saved_.back().list)
        throw Error("ReadObject: endReadList without an entered list");
    current_ = std::move(saved_.back().record);
    array_ = std::move(saved_.back().array);
    index_ = saved_.back().index;
    saved_.pop_back();
}

// Leaves index_ alone; endReadListElement advances it, so a second call without that one enters
// the same element again.
bool ReadObject::beginReadListElement() {
    if (saved_.empty() || !saved_.back().list || !array_)
        throw Error("ReadObject: beginReadListElement without an entered list");
    if (index_ >= array_->size())
        return false;
    const Value& element = (*array_)[index_];
    // A null element still counts as one and reads as an empty record.
    current_ = element.isNullish() ? Value(Record()) : element;
    return true;
}

void ReadObject::endReadListElement() {
    if (saved_.empty() || !saved_.back().list || !array_)
        throw Error("ReadObject: endReadListElement without an entered list");
    ++index_;
    // Between elements, reads address the record that holds the list again.
    current_ = saved_.back().record;
}

}  // namespace kestrel
