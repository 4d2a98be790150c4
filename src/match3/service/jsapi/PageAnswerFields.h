#pragma once
// Reading what a portal page answers a call with: a fault names the call and what was wrong
// ("vk_get_profile: \"user_id\" is missing"); optional fields read as empty or 0.

#include <string>

#include "data/Value.h"
#include "error/Error.h"

namespace match3 {

struct PageAnswerFields {
    static kestrel::Error Fault(const std::string& call, const std::string& what);
    // The answer as a record; a fault when it is something else.
    static const kestrel::Record& Object(const std::string& call, const kestrel::Value& answer);
    // The text field; a fault naming the key (after `where`) when it is missing or no text.
    static std::string RequiredText(const std::string& call, const kestrel::Record& record,
                                    const char* key, const std::string& where = "");
    static std::string OptionalText(const kestrel::Record& record, const char* key);
    static double OptionalNumber(const kestrel::Record& record, const char* key);
};

}  // namespace match3
