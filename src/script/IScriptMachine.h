#pragma once
// A command evaluator: runs a piece of script source and tells the listener its outcome.

#include <string>

#include "script/IScriptListener.h"

namespace kestrel {

class IScriptMachine {
public:
    virtual ~IScriptMachine() = default;
    // Evaluates the code; true when the evaluation goes on asynchronously and the listener is
    // told later.
    virtual bool eval(const std::string& code, IScriptListener& listener) = 0;
};

}  // namespace kestrel
