#pragma once
// The conversions that reactive values and their operators apply to dynamic values: to a
// number, to truth, and loose equality.

#include "data/Value.h"

namespace kestrel {

struct DynamicValue {
    // A text spells a decimal or 0x-prefixed hexadecimal number, blanks around it ignored (a
    // blank text is 0); a list converts as the text of its elements joined by commas.
    static double ToNumber(const Value& v);
    // False for null, undefined, false, 0, NaN and the empty text.
    static bool ToBool(const Value& v);
    static bool LooseEquals(const Value& a, const Value& b);
};

}  // namespace kestrel
