#include "serialize/JsonParser.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "error/Error.h"

namespace kestrel {
namespace {

using Json = nlohmann::ordered_json;

// Builds the value tree directly from the parser's events, without a JSON document between.
class ValueBuilder {
public:
    bool null() { return add(Value(nullptr)); }
    bool boolean(bool v) { return add(Value(v)); }
    bool number_integer(Json::number_integer_t v) { return add(Value(static_cast<double>(v))); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(Value(static_cast<double>(v))); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(Value(v)); }
    bool string(Json::string_t& v) { return add(Value(std::move(v))); }
    bool binary(Json::binary_t&) { return false; }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool start_object(size_t) { return open(Value(Record())); }
    bool start_array(size_t) { return open(Value(ValueArray())); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        error_ = position > 0 ? position - 1 : 0;
        message_ = ex.what();
        return false;
    }

    Value& root() { return root_; }
    bool tooDeep() const { return tooDeep_; }
    std::optional<size_t> errorPosition() const { return error_; }
    const std::string& message() const { return message_; }

private:
    bool add(Value v) {
        if (open_.empty()) {
            root_ = std::move(v);
        } else if (open_.back().isArray()) {
            open_.back().asArray()->push_back(std::move(v));
        } else {
            open_.back().asRecord()->set(std::move(key_), std::move(v));
        }
        return true;
    }
    bool open(Value container) {
        if (open_.size() >= JsonParser::MAX_DEPTH) {
            tooDeep_ = true;
            return false;
        }
        add(container);
        open_.push_back(std::move(container));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Value root_;
    std::vector<Value> open_;
    std::string key_;
    bool tooDeep_ = false;
    std::optional<size_t> error_;
    std::string message_;
};

// Position of the bracket that opens level MAX_DEPTH + 1 (the text parsed fine up to there).
size_t depthExceededAt(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonParser::MAX_DEPTH)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The parser's own explanation without its exception prefix ("[json.exception...] ") and
// its line and column ("parse error at line 1, column 2: "): the byte position says where.
std::string reason(std::string message) {
    if (message.rfind('[', 0) == 0) {
        if (size_t end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
    }
    if (message.rfind("parse error", 0) == 0) {
        if (size_t colon = message.find(": "); colon != std::string::npos)
            message.erase(0, colon + 2);
    }
    return message;
}

}  // namespace

Value JsonParser::parse(std::string_view text) {
    ValueBuilder builder;
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (ok)
        return std::move(builder.root());
    if (builder.tooDeep())
        throw Error("invalid JSON at byte " + std::to_string(depthExceededAt(text)) +
                    ": nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    if (auto at = builder.errorPosition())
        throw Error("invalid JSON at byte " + std::to_string(*at) + ": " +
                    reason(builder.message()));
    throw Error("invalid JSON at byte 0: unreadable input");
}

}  // namespace kestrel
