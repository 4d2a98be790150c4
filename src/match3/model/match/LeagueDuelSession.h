#pragma once
// A league duel of several matches: the league, the level, the stakes, the opponent's profile
// source and the wins of each side. Pooled and reference-counted: Make takes a session from
// the class's free list; when the last reference goes it releases its opponent and goes back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utils/RefCount.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class LevelReference;
class MatchProfileSource;

class LeagueDuelSession final : public kestrel::RefCount {
public:
    static constexpr const char* ClassName = "match3::LeagueDuelSession";

    // A session with no opponent, scores 0 and no played seeds, not yet referenced.
    static LeagueDuelSession* Make(std::string league, std::shared_ptr<const LevelReference> level,
                                   int32_t bet, int32_t bonus);

    const std::string& league() const { return league_; }
    const std::shared_ptr<const LevelReference>& level() const { return level_; }
    int32_t bet() const { return bet_; }
    int32_t bonus() const { return bonus_; }
    MatchProfileSource* opponent() const { return opponent_; }
    // References the new opponent and releases the old one.
    void setOpponent(MatchProfileSource* opponent);
    int32_t scoreMe = 0;
    int32_t scoreOp = 0;
    std::vector<int32_t> playedSeeds;

protected:
    void dispose() override;

private:
    friend class kestrel::FreeList<LeagueDuelSession>;
    LeagueDuelSession() = default;
    ~LeagueDuelSession() override = default;

    std::string league_;
    std::shared_ptr<const LevelReference> level_;
    int32_t bet_ = 0;
    int32_t bonus_ = 0;
    MatchProfileSource* opponent_ = nullptr;
};

}  // namespace match3
