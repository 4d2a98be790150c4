#include "data/JsonText.h"

#include <cmath>

#include "data/NumberText.h"
#include "error/Error.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

std::string errorText(const Value& v) {
    try {
        std::rethrow_exception(v.asError());
    } catch (const Error& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return std::string("Error: ") + e.what();
    } catch (...) {
        return "Error: unknown";
    }
}

// depth: the number of containers around v.
void write(std::string& out, const Value& v, size_t depth) {
    if ((v.isArray() || v.isRecord()) && depth >= JsonText::MAX_DEPTH) {
        out += "\"[...]\"";
        return;
    }
    switch (v.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            out += "null";
            break;
        case Value::Type::Boolean:
            out += v.asBool() ? "true" : "false";
            break;
        case Value::Type::Number:
            if (std::isfinite(v.asNumber()))
                NumberText::append(out, v.asNumber());
            else
                out += "null";
            break;
        case Value::Type::String:
            JsonText::appendQuoted(out, v.asString());
            break;
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& e : *v.asArray()) {
                if (!first)
                    out += ',';
                first = false;
                write(out, e, depth + 1);
            }
            out += ']';
            break;
        }
        case Value::Type::Record: {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : *v.asRecord()) {
                if (e.isUndefined())
                    continue;
                if (!first)
                    out += ',';
                first = false;
                JsonText::appendQuoted(out, k);
                out += ':';
                write(out, e, depth + 1);
            }
            out += '}';
            break;
        }
        case Value::Type::Bytes:
            JsonText::appendQuoted(out,
                                   "[ByteArray " + std::to_string(v.asBytes()->length()) + "]");
            break;
        case Value::Type::Error:
            JsonText::appendQuoted(out, errorText(v));
            break;
        case Value::Type::Object:
            JsonText::appendQuoted(out, "[object " + v.typeName() + "]");
            break;
    }
}

}  // namespace

namespace {

constexpr std::array<bool, 256> plainBytes() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 256; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}

}  // namespace

constinit const std::array<bool, 256> JsonText::kPlain = plainBytes();

char* JsonText::writeEscape(char* out, unsigned char c) {
    static const char* hex = "0123456789abcdef";
    *out++ = '\\';
    switch (c) {
        case '"':
        case '\\':
            *out++ = static_cast<char>(c);
            break;
        case '\b':
            *out++ = 'b';
            break;
        case '\f':
            *out++ = 'f';
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\r':
            *out++ = 'r';
            break;
        case '\t':
            *out++ = 't';
            break;
        default:
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = hex[c >> 4];
            *out++ = hex[c & 15];
    }
    return out;
}

void JsonText::appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Runs of plain bytes go over in one append.
        const char* run = p;
        while (p < end && isPlain(static_cast<unsigned char>(*p)))
            ++p;
        out.append(run, static_cast<size_t>(p - run));
        if (p == end)
            break;
        char escape[MAX_ESCAPE];
        out.append(escape, static_cast<size_t>(
                               writeEscape(escape, static_cast<unsigned char>(*p++)) - escape));
    }
    out += '"';
}

std::string JsonText::compact(const Value& value) {
    std::string out;
    write(out, value, 0);
    return out;
}

}  // namespace kestrel
