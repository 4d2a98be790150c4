#pragma once
// The receiver of one script evaluation's outcome.

#include "data/Value.h"

namespace kestrel {

class IScriptListener {
public:
    virtual ~IScriptListener() = default;
    // The evaluation's results, as a list of texts.
    virtual void onScriptResult(const Value& result) = 0;
    // The evaluation's error: a Lua error or a text.
    virtual void onScriptError(const Value& error) = 0;
};

}  // namespace kestrel
