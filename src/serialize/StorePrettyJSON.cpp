/*
 * Writes a document as indented JSON text, kept in text_ and handed to the output in one piece by
 * finalize. open_ is the stack of open containers: it decides which calls are allowed and how many
 * tabs a line gets. Each tagged store call goes through member, which writes the separator, the
 * tag and the colon, and then appends the value; nested containers go through open and close.
 */
#include "serialize/StorePrettyJSON.h"

#include <cmath>

#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/NumberText.h"
#include "error/Error.h"
#include "utils/ByteArray.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

// Text that is not UTF-8 would make a document the JSON parser rejects, so it is refused.
void appendText(std::string& out, std::string_view text, std::string_view tag) {
    if (!Utf16::IsValidUtf8(text))
        throw Error("StorePrettyJSON: text under \"" + std::string(tag) + "\" is not valid UTF-8");
    JsonText::appendQuoted(out, text);
}

}  // namespace

// Drops whatever an unfinished document left. The output must live until finalize, which writes
// through this pointer.
void StorePrettyJSON::begin(ByteArray& output) {
    output_ = &output;
    text_.clear();
    open_.clear();
    hasMember_ = false;
    open('{', Container::Root);
}

void StorePrettyJSON::finalize() {
    if (!output_)
        throw Error("StorePrettyJSON: finalize without a document (call begin first)");
    // Fails unless only the root is open, so an unfinished object or list never reaches the
    // output.
    close('}', Container::Root, "finalize");
    output_->writeUTFBytes(text_);
    text_.clear();
    output_ = nullptr;
}

// Begins the line of a member or list element, with a comma only if the container already has one.
// Directly in the root, open_ holds one container, so the line gets one tab.
void StorePrettyJSON::split() {
    if (hasMember_)
        text_ += ',';
    text_ += '\n';
    text_.append(open_.size(), '\t');
}

// Leaves text_ ending in a colon, so the caller must append exactly one value next.
void StorePrettyJSON::member(std::string_view tag, const char* operation) {
    if (open_.empty() || open_.back() == Container::List)
        throw Error(std::string("StorePrettyJSON: ") + operation + " of \"" + std::string(tag) +
                    (open_.empty()
                         ? "\" without a document (call begin first)"
                         : "\" inside an open list; store members inside a list element"));
    if (!Utf16::IsValidUtf8(tag))
        throw Error(std::string("StorePrettyJSON: ") + operation +
                    " of a tag that is not valid UTF-8");
    split();
    JsonText::appendQuoted(text_, tag);
    text_ += ':';
    hasMember_ = true;
}

void StorePrettyJSON::open(char bracket, Container kind) {
    text_ += bracket;
    open_.push_back(kind);
    // The old value needs no saving: close sets it to true, since the closed container is itself a
    // member or element of the one around it.
    hasMember_ = false;
}

void StorePrettyJSON::close(char bracket, Container kind, const char* operation) {
    if (open_.empty() || open_.back() != kind)
        throw Error(std::string("StorePrettyJSON: ") + operation +
                    " does not match the open container");
    // Popped first, so the bracket gets the indentation of the line that opened the container.
    open_.pop_back();
    text_ += '\n';
    text_.append(open_.size(), '\t');
    text_ += bracket;
    hasMember_ = true;
}

void StorePrettyJSON::storeBoolean(std::string_view tag, bool value) {
    member(tag, "storeBoolean");
    text_ += value ? "true" : "false";
}

void StorePrettyJSON::storeInt(std::string_view tag, int32_t value) {
    member(tag, "storeInt");
    text_ += std::to_string(value);
}

void StorePrettyJSON::storeNumber(std::string_view tag, double value) {
    member(tag, "storeNumber");
    // JSON has no notation for NaN or infinities.
    if (std::isfinite(value))
        NumberText::append(text_, value);
    else
        text_ += "null";
}

void StorePrettyJSON::storeText(std::string_view tag, std::optional<std::string_view> text) {
    member(tag, "storeText");
    if (text)
        appendText(text_, *text, tag);
    else
        text_ += "null";
}

void StorePrettyJSON::storeStringID(std::string_view tag, std::optional<std::string_view> text) {
    member(tag, "storeStringID");
    if (text)
        appendText(text_, *text, tag);
    else
        text_ += "null";
}

void StorePrettyJSON::storeObjectBegin(std::string_view tag) {
    member(tag, "storeObjectBegin");
    open('{', Container::Object);
}

void StorePrettyJSON::storeObjectEnd() {
    close('}', Container::Object, "storeObjectEnd");
}

void StorePrettyJSON::storeListBegin(std::string_view tag) {
    member(tag, "storeListBegin");
    open('[', Container::List);
}

void StorePrettyJSON::storeListElementBegin() {
    // Elements have no tag and do not go through member, so the check is made here.
    if (open_.empty() || open_.back() != Container::List)
        throw Error("StorePrettyJSON: storeListElementBegin without an open list");
    split();
    open('{', Container::Element);
}

void StorePrettyJSON::storeListElementEnd() {
    close('}', Container::Element, "storeListElementEnd");
}

void StorePrettyJSON::storeListEnd() {
    close(']', Container::List, "storeListEnd");
}

void StorePrettyJSON::storeData(std::string_view tag, const ByteArray& data) {
    member(tag, "storeData");
    text_ += '"';
    // Base64 uses no character that JSON escapes, so it can stand between plain quotes.
    text_ += Base64::encode(data);
    text_ += '"';
}

}  // namespace kestrel
