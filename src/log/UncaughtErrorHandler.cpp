#include "log/UncaughtErrorHandler.h"

#include "log/DebugFormat.h"
#include "log/Logger.h"

namespace kestrel {

void UncaughtErrorHandler::handle(const Value& error) {
    try {
        Log.error("app", "Uncaught error: $(error)",
                  Value(Record{{"error", Value(DebugFormat::Format(error))}}));
    } catch (...) {
        // Out of memory while rendering: the report is lost, the application goes on.
    }
}

void UncaughtErrorHandler::handle(std::exception_ptr error) {
    handle(Value(std::move(error)));
}

}  // namespace kestrel
