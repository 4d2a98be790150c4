#pragma once
// Logs every error that escapes a frame, input or timer handler: Log.error with sender "app",
// template "Uncaught error: $(error)" and the error rendered by DebugFormat.Format. It never
// raises, so the application carries on.

#include <exception>

#include "data/Value.h"

namespace kestrel {

class UncaughtErrorHandler {
public:
    static void handle(const Value& error);
    static void handle(std::exception_ptr error);
};

}  // namespace kestrel
