#include "utils/CaseMapping.h"

#include <unicode/ustring.h>

#include "error/Error.h"
#include "utils/Utf16.h"

namespace kestrel {

std::string CaseMapping::ToUpper(std::string_view utf8) {
    const std::u16string source = Utf16::FromUtf8(utf8);
    // Upper-casing lengthens a text at most threefold; one retry covers any miscount.
    std::u16string upper(source.size() * 3 + 1, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            u_strToUpper(upper.data(), static_cast<int32_t>(upper.size()), source.data(),
                         static_cast<int32_t>(source.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            upper.assign(static_cast<size_t>(length) + 1, u'\0');
            continue;
        }
        if (U_FAILURE(status))
            throw Error(std::string("case mapping failed: ") + u_errorName(status));
        upper.resize(static_cast<size_t>(length));
        return Utf16::ToUtf8(upper);
    }
    throw Error("case mapping failed: the result did not fit");
}

}  // namespace kestrel
