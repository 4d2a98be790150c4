/*
 * Converts dynamic values to numbers and truth, and compares them loosely. Numbers, booleans and
 * null convert directly, while texts go through a strict scanner that yields NaN for whatever it
 * does not accept. Lists are first written out as text and then take the same scanner. Loose
 * equality builds on the number conversion, but only between scalars of which at least one is not
 * a text.
 */
#include "adaptive/rx/DynamicValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "data/NumberText.h"

namespace kestrel {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

double TextToNumber(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end)
        return 0;
    const std::string body = text.substr(begin, end - begin);
    // The size check leaves a bare 0x to the decimal scan, which stops at the x and gives NaN. A
    // signed form such as -0x10 ends the same way.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double value = 0;
        for (size_t i = 2; i < body.size(); ++i) {
            const char c = body[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return NaN;
            // For 0x1F this gives 1, then 1 × 16 + 15 = 31. Long inputs lose low digits instead of
            // wrapping, as the sum is a double.
            value = value * 16 + digit;
        }
        return value;
    }
    // strtod alone would take hexadecimal floats, "nan" and "inf"; only plain decimals and
    // the word Infinity are numbers here.
    size_t i = (body[0] == '+' || body[0] == '-') ? 1 : 0;
    if (body.compare(i, std::string::npos, "Infinity") == 0)
        return body[0] == '-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
    // One flag serves both sides of the point, so "5." and ".5" pass, while a lone sign or point
    // is NaN.
    bool digits = false;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
        ++i, digits = true;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, digits = true;
    }
    if (!digits)
        return NaN;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        // An exponent needs a digit of its own: "1e3" passes, "1e" and "1e+" are NaN.
        bool exponent = false;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            ++i, exponent = true;
        if (!exponent)
            return NaN;
    }
    if (i != body.size())
        return NaN;
    errno = 0;
    // The scan has already accepted the whole body, so no end pointer is needed. Too large an
    // exponent gives infinity, not NaN.
    return std::strtod(body.c_str(), nullptr);
}

void AppendText(std::string& out, const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return;
        case Value::Type::Boolean:
            out += v.asBool() ? "true" : "false";
            return;
        case Value::Type::Number:
            NumberText::append(out, v.asNumber());
            return;
        case Value::Type::String:
            out += v.asString();
            return;
        // Nested lists flatten into the same text, and null elements leave only their commas: [1,
        // [2, null]] becomes "1,2,".
        case Value::Type::Array: {
            bool first = true;
            for (const Value& item : *v.asArray()) {
                if (!first)
                    out += ',';
                first = false;
                AppendText(out, item);
            }
            return;
        }
        default:
            out += "[object]";
            return;
    }
}

}  // namespace

double DynamicValue::ToNumber(const Value& v) {
    switch (v.type()) {
        case Value::Type::Number:
            return v.asNumber();
        case Value::Type::Null:
            return 0;
        case Value::Type::Boolean:
            return v.asBool() ? 1 : 0;
        case Value::Type::String:
            return TextToNumber(v.asString());
        // An empty list gives 0 and [5] gives 5, but [1, 2] gives NaN because the scan stops at
        // the comma.
        case Value::Type::Array: {
            std::string text;
            AppendText(text, v);
            return TextToNumber(text);
        }
        // Undefined lands here, unlike null, which is 0.
        default:
            return NaN;
    }
}

bool DynamicValue::ToBool(const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return false;
        case Value::Type::Boolean:
            return v.asBool();
        case Value::Type::Number:
            return v.asNumber() != 0 && !std::isnan(v.asNumber());
        case Value::Type::String:
            return !v.asString().empty();
        // Lists and other objects are true even when empty.
        default:
            return true;
    }
}

bool DynamicValue::LooseEquals(const Value& a, const Value& b) {
    // Null and undefined equal each other and nothing else. This must come before the number
    // comparison, where null would equal 0.
    if (a.isNullish() || b.isNullish())
        return a.isNullish() && b.isNullish();
    // Two texts are compared as written, so "1" and "1.0" differ although each equals the number
    // 1.
    if (a.isString() && b.isString())
        return a.asString() == b.asString();
    const auto scalar = [](const Value& v) { return v.isNumber() || v.isString() || v.isBool(); };
    if (scalar(a) && scalar(b))
        return ToNumber(a) == ToNumber(b);
    if (scalar(a) || scalar(b))
        return false;
    // Two objects: the same object only.
    return a == b;
}

}  // namespace kestrel
