#pragma once
// Lets a coroutine wait until a match's level data has arrived and been read. The provider's
// callback may come before the coroutine suspends; then nothing is resumed and the waiting
// function answers `ready` itself.
//
// Data that does not parse leaves the match level as it was and is not ready: the scripts
// must not play a broken level.

#include <memory>
#include <optional>
#include <string>

#include "lua/LuaResumer.h"
#include "match3/level/Match3Level.h"
#include "utils/ByteArray.h"

namespace match3 {

class LuaMatchResolverResumer final : public kestrel::LuaResumer {
public:
    static constexpr const char* Sender = "level-resolver";

    explicit LuaMatchResolverResumer(Match3Level& level) : level_(level) {}

    // The level provider's callback: no data (or empty data) is not ready; data that parses
    // becomes the match level's document with the reference passed in.
    void onDataReady(const std::optional<kestrel::ByteArray>& data,
                     const std::shared_ptr<const LevelReference>& reference);
    std::string describe() const override;
    std::string className() const override { return "match3::LuaMatchResolverResumer"; }

    bool ready() const { return ready_; }
    bool called() const { return called_; }

private:
    Match3Level& level_;
    bool ready_ = false;
    bool called_ = false;
};

}  // namespace match3
