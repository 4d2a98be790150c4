// The missile search takes over work from what it kept (scores of cells that read alike,
// values of earlier searches). Every fixture level is played to its end with the search doing
// that work afresh beside it: each kept answer must equal the fresh one, and the games must
// stay those played without the check.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/missile/MissileTargetSearch.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/SampleLevels.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";
const std::string Demo = std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3";
const std::set<std::string> AlternatePreset{
    "play-bonuses.match3",   "play-special-chips.match3", "play-waterfish.match3",
    "play-road-walk.match3", "play-collectibles.match3",  "play-critters.match3",
};

std::vector<std::string> play(HeadlessPlayer& player, int32_t seed,
                              const Match3EnginePreset* preset) {
    PlayOptions options;
    options.seed = seed;
    options.preset = preset;
    RecordingListener listener;
    player.play(options, &listener);
    return listener.lines();
}

// Turns the check on for its scope and off again, whatever the test does.
class CheckedScope {
public:
    CheckedScope() {
        MissileTargetSearch::keptWorkCheck = {};
        MissileTargetSearch::keptWorkCheck.enabled = true;
    }
    ~CheckedScope() { MissileTargetSearch::keptWorkCheck.enabled = false; }
    CheckedScope(const CheckedScope&) = delete;
    CheckedScope& operator=(const CheckedScope&) = delete;
};

}  // namespace

TEST(MissileKeptWork, EveryKeptAnswerOfEveryFixtureGameEqualsAFreshOne) {
    int64_t checks = 0;
    for (const SampleLevels::Entry& entry : SampleLevels::All()) {
        HeadlessPlayer player(gameConstants());
        player.setLevel(PlayFiles::ReadLevel(entry.demo ? Demo : Levels + entry.file));
        std::vector<const Match3EnginePreset*> presets = {nullptr};
        if (AlternatePreset.count(entry.file))
            presets.push_back(&EnginePresetRegistry::OrbhavenNew);
        for (const Match3EnginePreset* preset : presets) {
            for (int32_t seed : {1, 2}) {
                SCOPED_TRACE(entry.file + " seed " + std::to_string(seed));
                const std::vector<std::string> plain = play(player, seed, preset);
                std::vector<std::string> checked;
                {
                    const CheckedScope scope;
                    checked = play(player, seed, preset);
                    EXPECT_EQ(MissileTargetSearch::keptWorkCheck.mismatches, 0);
                    checks += MissileTargetSearch::keptWorkCheck.checks;
                }
                EXPECT_TRUE(checked == plain) << "the check changed the game";
            }
        }
    }
    // The fixtures fire missiles at boards where many cells read alike.
    EXPECT_GT(checks, 1000);
}
