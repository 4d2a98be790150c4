#pragma once
// Where Facebook analytics events go: the page's pixel, or the Facebook connection of the
// native extension. Parameters arrive flattened to dotted keys.

#include <string>

#include "data/Value.h"

namespace kestrel {

class IFBAConnection {
public:
    virtual ~IFBAConnection() = default;
    virtual void send_event(const std::string& event, const Record& params) = 0;
};

}  // namespace kestrel
