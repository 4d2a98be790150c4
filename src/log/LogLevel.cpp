/*
 * Defines the six levels and finds one by comparing names in turn; equality looks at the number
 * alone, so the numbers must stay distinct.
 */
#include "log/LogLevel.h"

namespace kestrel {

const LogLevel LogLevel::TRACE{0, "trace"};
const LogLevel LogLevel::DEBUG{10, "debug"};
const LogLevel LogLevel::INFO{20, "info"};
const LogLevel LogLevel::WARNING{30, "warning"};
const LogLevel LogLevel::ERROR{40, "error"};
const LogLevel LogLevel::CRITICAL{50, "critical"};

const LogLevel& LogLevel::FromString(std::string_view name) {
    for (const LogLevel* l : {&TRACE, &DEBUG, &INFO, &WARNING, &ERROR, &CRITICAL})
        if (name == l->name())
            return *l;
    return ERROR;
}

}  // namespace kestrel
