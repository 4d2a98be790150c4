#pragma once
// Where the match screen takes the engine constants from: the game model of the current Lua
// context, which parses them once and keeps them until its reset. Held by shared reference so
// that engines made before a reload keep reading the record they were given.

#include <memory>

namespace match3 {

class EngineConstants;

class IEngineConstantsSource {
public:
    virtual ~IEngineConstantsSource() = default;
    // The same record until the source forgets it; raises when it cannot be made.
    virtual std::shared_ptr<const EngineConstants> engine_constants() = 0;
};

}  // namespace match3
