#include "match3/debug/DebugExtraInfo.h"

namespace match3 {

DebugExtraInfo& DebugExtraInfo::Instance() {
    static DebugExtraInfo instance;
    return instance;
}

}  // namespace match3
