#pragma once
// Where the device keeps the current player account between runs: the record object with
// the keys "uid", "pkey", "info" and "token" that the account writes of itself.

#include "data/Value.h"
#include "promise/Promise.h"

namespace match3 {

class ILocalAuthStorage {
public:
    virtual ~ILocalAuthStorage() = default;

    // Promise of the stored record object, or of null when there is none.
    virtual kestrel::PromisePtr loadState() = 0;
    // Writes the keys of the object over the stored record (keys it lacks stay); the promise
    // settles once the record is written and, on the web, once the page has answered.
    virtual kestrel::PromisePtr saveState(const kestrel::Record& state) = 0;
};

}  // namespace match3
