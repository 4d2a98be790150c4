#pragma once
// One requested match: its id, where it came from, the profile sources of both sides, the
// opponent's controller, the level (by reference, or held) with its seed, the match-making
// distribution, the stat text and the star goal. Its setters of the source and the profile
// sources reference the new value and release the old one; dispose lets go of everything.

#include <cstdint>
#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/level/LevelInstance.h"

namespace match3 {

class GameReplay;
class LevelReference;
class MatchMakingData;
class MatchOpponentController;
class MatchPlayer;
class MatchProfileSource;
class MatchSource;

class MatchRequest final : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::MatchRequest";

    // A new request, initialised.
    static std::shared_ptr<MatchRequest> Make();
    MatchRequest() = default;
    ~MatchRequest() override;
    MatchRequest(const MatchRequest&) = delete;
    MatchRequest& operator=(const MatchRequest&) = delete;
    std::string className() const override { return ClassName; }

    // A fresh id: the SHA-1 of 16 new secure random bytes, as 40 lower-case hexadecimal
    // digits; the star goal back at 0.
    void initialize();
    const std::string& id() const { return id_; }

    // The reference is set and the level emptied, not loaded.
    void setLevelFromID(const std::string& id, int32_t seed);
    void setLevelFromReference(std::shared_ptr<const LevelReference> reference, int32_t seed);
    // A copy of the instance's level and seed, without a reference, loaded.
    void setLevelFromLevel(const LevelInstance& instance);
    // The replay's reference and seed; loaded with the level it carries, if any. A level that
    // does not read raises and leaves the request as it was.
    void setLevelFromReplay(const GameReplay& replay);
    void setStarGoal(int32_t goal) { starGoal_ = goal; }

    MatchSource* source() const { return source_; }
    void setSource(MatchSource* source);
    MatchProfileSource* profileOpponent() const { return profileOpponent_; }
    void setProfileOpponent(MatchProfileSource* profile);
    MatchProfileSource* profilePlayer() const { return profilePlayer_; }
    void setProfilePlayer(MatchProfileSource* profile);

    // Releases the source and both profile sources, disposes the opponent controller and the
    // player, and clears the level and its reference.
    void dispose();

    int32_t starGoal() const { return starGoal_; }
    const std::shared_ptr<const LevelReference>& levelReference() const { return levelReference_; }
    bool levelLoaded() const { return levelLoaded_; }
    const LevelInstance& level() const { return level_; }

    std::shared_ptr<MatchOpponentController> opponentController;
    std::shared_ptr<MatchPlayer> player;
    std::shared_ptr<MatchMakingData> matchMakingData;
    std::string stat;

private:
    std::string id_;
    MatchSource* source_ = nullptr;
    MatchProfileSource* profileOpponent_ = nullptr;
    MatchProfileSource* profilePlayer_ = nullptr;
    std::shared_ptr<const LevelReference> levelReference_;
    bool levelLoaded_ = false;
    int32_t starGoal_ = 0;
    LevelInstance level_;
};

}  // namespace match3
