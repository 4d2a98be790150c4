#pragma once
// Extra key/value texts that the scripts add to feedback reports. Entries are stored or
// replaced, never removed during a run.

#include <string>

#include "data/Value.h"

namespace match3 {

class DebugExtraInfo {
public:
    static DebugExtraInfo& Instance();

    void set_item(const std::string& key, const std::string& value) { info.set(key, value); }

    kestrel::Record info;
};

}  // namespace match3
