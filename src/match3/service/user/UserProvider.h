#pragma once
// One outside identity linked to an account: the player in one network and the game's
// application there. Each network's provider writes its own record form.

#include <string>

#include "data/Value.h"

namespace match3 {

class UserProvider {
public:
    virtual ~UserProvider() = default;
    // The record "type" of the provider's network.
    virtual const char* type() const = 0;
    // The provider's record, with its "type" key first.
    virtual kestrel::Record write() const = 0;
};

}  // namespace match3
