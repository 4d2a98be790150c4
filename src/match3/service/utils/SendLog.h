#pragma once
// A log upload for the scripts: the debug service's answer goes to a callback.

#include <functional>
#include <string>

#include "data/Value.h"

namespace match3 {

class SendLog {
public:
    // (true, the link text the service answered) or (false, null).
    using Callback = std::function<void(bool success, const kestrel::Value& result)>;

    static SendLog& Instance();

    void run(Callback callback);
};

}  // namespace match3
