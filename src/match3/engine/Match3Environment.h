#pragma once
// The options of one play chosen by the match set-up: the end-of-level splash, buying
// moves, finishing on goals, a score goal, extra moves and pre-level boosts.
// Stored as keyed values (only what differs from the defaults) in replays and snapshots.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match3/engine/prelevel/PrelevelBoost.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

class Match3Environment {
public:
    bool allowValeSplash = true;
    bool allowBuyMoves = false;
    bool allowFinish = false;
    int32_t scoreGoal = -1;
    int32_t extraMoves = 0;
    std::vector<const PrelevelBoost*> prelevel_boosts;

    void reset();
    void copyFrom(const Match3Environment& env);
    std::unique_ptr<Match3Environment> clone() const;

    // Writes only what differs from the defaults into the current record.
    void save(kestrel::IStore& store) const;
    // Reads the members of the current record; appends known boosts (does not empty the list).
    void load(kestrel::IRead& reader);
    // The default state: splash on, no score goal (negative), no buying, no finishing,
    // no boosts, no extra moves.
    bool isDefault() const;
    // None in the default state; else the indented JSON text of one object holding what save
    // writes.
    std::optional<std::string> encode() const;
};

}  // namespace match3
