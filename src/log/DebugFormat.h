#pragma once
// Renders values and "$(name)" templates for log lines, error texts and reports.

#include <string>
#include <string_view>

#include "data/Value.h"

namespace kestrel {

struct DebugFormat {
    // null/absent -> "null"; an error -> its text and stack; a text -> itself;
    // a number -> shortest decimal; anything else -> compact JSON.
    static std::string Format(const Value& value);
    // Fills each "$(key)" from data; keys no placeholder used follow " extra: " as k=v pairs.
    static std::string FormatMessage(std::string_view tmpl, const Value& data);
};

}  // namespace kestrel
