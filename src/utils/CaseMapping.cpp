/*
 * Maps case by converting UTF-8 to UTF-16, running an ICU function over it and converting back;
 * the two public methods differ only in the function they hand to Map.
 */
#include "utils/CaseMapping.h"

#include <unicode/ustring.h>

#include "error/Error.h"
#include "utils/Utf16.h"

namespace kestrel {

namespace {

using Mapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::string Map(std::string_view utf8, Mapping mapping) {
    const std::u16string source = Utf16::FromUtf8(utf8);
    // A mapping lengthens a text at most threefold; one retry covers any miscount.
    std::u16string mapped(source.size() * 3 + 1, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            mapping(mapped.data(), static_cast<int32_t>(mapped.size()), source.data(),
                    static_cast<int32_t>(source.size()), "", &status);
        // On overflow ICU returns the full length needed, so the second attempt gets exactly that
        // plus a terminator.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            mapped.assign(static_cast<size_t>(length) + 1, u'\0');
            continue;
        }
        if (U_FAILURE(status))
            throw Error(std::string("case mapping failed: ") + u_errorName(status));
        // Cuts the spare room off: "aß" is 2 units, gets a buffer of 7, and upper-cases to "ASS",
        // so 3 units remain.
        mapped.resize(static_cast<size_t>(length));
        return Utf16::ToUtf8(mapped);
    }
    throw Error("case mapping failed: the result did not fit");
}

}  // namespace

std::string CaseMapping::ToUpper(std::string_view utf8) {
    return Map(utf8, &u_strToUpper);
}

std::string CaseMapping::ToLower(std::string_view utf8) {
    return Map(utf8, &u_strToLower);
}

}  // namespace kestrel
