#pragma once
// A rule set of the engine: the bonus chip set and seven switches that differ between the
// game's two rule variants. Immutable; the registry holds the two presets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace match3 {

enum class BonusMode { Default, Alternate };

const char* BonusModeId(BonusMode mode);  // "default", "alternate"
// The mode with that id, or none for any other text.
std::optional<BonusMode> FindBonusMode(std::string_view id);

class Match3EnginePreset {
public:
    struct Settings {
        std::string id;
        BonusMode bonusMode;
        bool allowColorShuffle;
        bool consumeArrows;
        int32_t scoreBuilderMode;
        bool reducedPickups;
        bool growsIntoEmptyCell;
        bool hitsFromNearbyHit;
    };

    explicit Match3EnginePreset(Settings s) : s_(std::move(s)) {}
    Match3EnginePreset(const Match3EnginePreset&) = delete;
    Match3EnginePreset& operator=(const Match3EnginePreset&) = delete;

    const std::string& id() const { return s_.id; }
    BonusMode bonusMode() const { return s_.bonusMode; }
    bool allowColorShuffle() const { return s_.allowColorShuffle; }
    bool consumeArrows() const { return s_.consumeArrows; }
    int32_t scoreBuilderMode() const { return s_.scoreBuilderMode; }
    bool reducedPickups() const { return s_.reducedPickups; }
    bool growsIntoEmptyCell() const { return s_.growsIntoEmptyCell; }
    bool hitsFromNearbyHit() const { return s_.hitsFromNearbyHit; }

private:
    Settings s_;
};

}  // namespace match3
