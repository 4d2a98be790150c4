#pragma once
// One way of finding out whether the running build is the published one.

#include "promise/Promise.h"

namespace kestrel {

class IVersionQuery {
public:
    virtual ~IVersionQuery() = default;
    // A promise of a VersionResponse; rejected when the version data cannot be read or judged.
    virtual PromisePtr queryVersionState() = 0;
};

}  // namespace kestrel
