#pragma once
// The board tunables, read from the configuration module "game.config.gamerender" with the
// record itself as the configuration context: lengths are configured in cells and held in
// pixels (times CellSize), length factors per cell and held per pixel. CellSize is fixed, not
// configured. Besides its declared keys the module gives "blasts", the patterns that push
// chips around explosions, and "colors", the tables effects are painted with. Nothing changes
// after parseData; a failed parse leaves the record partly filled and unusable.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "match3/utils/Config.h"

namespace match3 {

class BlastPattern;

class GameConstants : public Config, public IConfigContext {
public:
    static constexpr double DefaultCellSize = 114;
    // Entries per colour table: one per chip colour id, 0 (colourless) to 6.
    static constexpr size_t ColorCount = 7;
    using ColorTable = std::array<uint32_t, ColorCount>;
    using Pattern = std::shared_ptr<const BlastPattern>;

    // Pixels between neighbouring cell centres.
    double CellSize = DefaultCellSize;

    // Camera: the border fitted around the board (pixels), flight acceleration and top speed.
    double BorderSize = Length("BorderSize", &GameConstants::BorderSize);
    double CameraAccel = Length("CameraAccel", &GameConstants::CameraAccel);
    double CameraMaxSpeed = Length("CameraMaxSpeed", &GameConstants::CameraMaxSpeed);

    // Chip motion: bounce on landing, stretch while moving, squash, portal passage.
    double BounceMin = Length("BounceMin", &GameConstants::BounceMin);
    double BounceFactor = Num("BounceFactor", &GameConstants::BounceFactor);
    double BounceAccel = Length("BounceAccel", &GameConstants::BounceAccel);
    double StretchFactor = LengthFactor("StretchFactor", &GameConstants::StretchFactor);
    double StretchExp = Num("StretchExp", &GameConstants::StretchExp);
    double ChipSizeForStretch = Length("ChipSizeForStretch", &GameConstants::ChipSizeForStretch);
    double SquashTime = Num("SquashTime", &GameConstants::SquashTime);
    double PortalTeleportOffset = Num("PortalTeleportOffset", &GameConstants::PortalTeleportOffset);

    // Soft limits of a view's displacement (pixels) and hop height.
    double MaxOffset = Length("MaxOffset", &GameConstants::MaxOffset);
    double CoveredMaxOffset = Length("CoveredMaxOffset", &GameConstants::CoveredMaxOffset);
    double PlatedMaxOffset = Length("PlatedMaxOffset", &GameConstants::PlatedMaxOffset);
    double MaxHeight = Num("MaxHeight", &GameConstants::MaxHeight);
    double CoveredMaxHeight = Num("CoveredMaxHeight", &GameConstants::CoveredMaxHeight);

    // Seconds the field holds the engine for boosters, reshuffles and waves.
    double BoosterHammerDelay = Num("BoosterHammerDelay", &GameConstants::BoosterHammerDelay);
    double BoosterCrossDelay = Num("BoosterCrossDelay", &GameConstants::BoosterCrossDelay);
    double BoosterHandDelay = Num("BoosterHandDelay", &GameConstants::BoosterHandDelay);
    double ReshuffleTime = Num("ReshuffleTime", &GameConstants::ReshuffleTime);
    double ReshuffleDelay = Num("ReshuffleDelay", &GameConstants::ReshuffleDelay);
    double WaveIndexInterval = Num("WaveIndexInterval", &GameConstants::WaveIndexInterval);
    double WaveSpawnTime = Num("WaveSpawnTime", &GameConstants::WaveSpawnTime);
    double PadlockSpawnDelay = Num("PadlockSpawnDelay", &GameConstants::PadlockSpawnDelay);

    // Idle animations: a nudge every ObjectNudgeDelay / 81 seconds (above 0), chances 0 to 1.
    double ObjectNudgeDelay = Num("ObjectNudgeDelay", &GameConstants::ObjectNudgeDelay);
    double HoneyBeeActiveChance = Num("HoneyBeeActiveChance", &GameConstants::HoneyBeeActiveChance);
    double HoneyBeeActiveDelay = Num("HoneyBeeActiveDelay", &GameConstants::HoneyBeeActiveDelay);
    double HotlavaParticleChance =
        Num("HotlavaParticleChance", &GameConstants::HotlavaParticleChance);
    double HotlavaParticleDelay = Num("HotlavaParticleDelay", &GameConstants::HotlavaParticleDelay);
    double BirdLurkingChance = Num("BirdLurkingChance", &GameConstants::BirdLurkingChance);
    double BirdLurkingDelay = Num("BirdLurkingDelay", &GameConstants::BirdLurkingDelay);
    double CoverButterflyShakeTime =
        Num("CoverButterflyShakeTime", &GameConstants::CoverButterflyShakeTime);
    double CoverButterflyShakeTimeOffset =
        Num("CoverButterflyShakeTimeOffset", &GameConstants::CoverButterflyShakeTimeOffset);

    // Goal, gravity and move hints (GoalHintEveryNthTurn 0: no goal hints).
    double FirstGoalHintDelay = Num("FirstGoalHintDelay", &GameConstants::FirstGoalHintDelay);
    double GoalHintMinShowTime = Num("GoalHintMinShowTime", &GameConstants::GoalHintMinShowTime);
    double GoalHintChangeTime = Num("GoalHintChangeTime", &GameConstants::GoalHintChangeTime);
    int32_t GoalHintEveryNthTurn =
        Int("GoalHintEveryNthTurn", &GameConstants::GoalHintEveryNthTurn);
    int32_t MoveHintsMainLoop = Int("MoveHintsMainLoop", &GameConstants::MoveHintsMainLoop);
    int32_t MoveHintsSecondaryPath =
        Int("MoveHintsSecondaryPath", &GameConstants::MoveHintsSecondaryPath);
    double GravityHintTravelTime =
        Num("GravityHintTravelTime", &GameConstants::GravityHintTravelTime);
    double GravityHintChangeTime =
        Num("GravityHintChangeTime", &GameConstants::GravityHintChangeTime);
    int32_t GravityHintJoinInterval =
        Int("GravityHintJoinInterval", &GameConstants::GravityHintJoinInterval);
    double BaseHintDelay = Num("BaseHintDelay", &GameConstants::BaseHintDelay);
    double ShortHintDelay = Num("ShortHintDelay", &GameConstants::ShortHintDelay);
    double LongHintDelay = Num("LongHintDelay", &GameConstants::LongHintDelay);
    double FirstHintShowTime = Num("FirstHintShowTime", &GameConstants::FirstHintShowTime);
    double OtherHintShowTime = Num("OtherHintShowTime", &GameConstants::OtherHintShowTime);
    double HintChangeTime = Num("HintChangeTime", &GameConstants::HintChangeTime);

    // Speech bubbles.
    double SpeechAppearTime = Num("SpeechAppearTime", &GameConstants::SpeechAppearTime);
    double SpeechDisappearTime = Num("SpeechDisappearTime", &GameConstants::SpeechDisappearTime);
    double SpeechOffset = Length("SpeechOffset", &GameConstants::SpeechOffset);
    double SpeechPadding = Num("SpeechPadding", &GameConstants::SpeechPadding);

    // Missiles: rise, hover, flight curve and the offsets of their hit effects.
    double MissileStartDelay = Num("MissileStartDelay", &GameConstants::MissileStartDelay);
    double MissileReadyTime = Num("MissileReadyTime", &GameConstants::MissileReadyTime);
    double MissileOrbitRadius = Length("MissileOrbitRadius", &GameConstants::MissileOrbitRadius);
    double MissileOrbitTrajectoryOffset =
        Num("MissileOrbitTrajectoryOffset", &GameConstants::MissileOrbitTrajectoryOffset);
    double MissileOrbitTrajectoryAccel =
        Num("MissileOrbitTrajectoryAccel", &GameConstants::MissileOrbitTrajectoryAccel);
    double MissileFlyStartDelay = Num("MissileFlyStartDelay", &GameConstants::MissileFlyStartDelay);
    double MissileFlySpeedHalf = Num("MissileFlySpeedHalf", &GameConstants::MissileFlySpeedHalf);
    double MissileBezierRadius = Length("MissileBezierRadius", &GameConstants::MissileBezierRadius);
    double MissileBezierMinRadius =
        Num("MissileBezierMinRadius", &GameConstants::MissileBezierMinRadius);
    double MissileBezierMaxRadius =
        Num("MissileBezierMaxRadius", &GameConstants::MissileBezierMaxRadius);
    double MissileHitOffset = Num("MissileHitOffset", &GameConstants::MissileHitOffset);
    double MissileHitEffectOffset =
        Num("MissileHitEffectOffset", &GameConstants::MissileHitEffectOffset);
    double MissileEndFxOffset = Num("MissileEndFxOffset", &GameConstants::MissileEndFxOffset);
    double MissilePreHitParticleOffset =
        Num("MissilePreHitParticleOffset", &GameConstants::MissilePreHitParticleOffset);

    // Kept in the record; nothing on the board depends on them.
    double SpeechTapHintTime = Num("SpeechTapHintTime", &GameConstants::SpeechTapHintTime);
    double DefaultRows = Num("DefaultRows", &GameConstants::DefaultRows);
    double DefaultColumns = Num("DefaultColumns", &GameConstants::DefaultColumns);
    double ReplayHandDelay = Num("ReplayHandDelay", &GameConstants::ReplayHandDelay);
    double CameraDistanceToField =
        Num("CameraDistanceToField", &GameConstants::CameraDistanceToField);
    double SecondaryFieldOverlayAlpha =
        Num("SecondaryFieldOverlayAlpha", &GameConstants::SecondaryFieldOverlayAlpha);
    double MissileHitParticleOffset =
        Num("MissileHitParticleOffset", &GameConstants::MissileHitParticleOffset);

    // The patterns of explosions; absent (null) where the module gives none. The line, omni
    // and tint patterns are required, and the vertical and doubled ones derive from them.
    Pattern BlastBomb, BlastBombBomb, BlastSuperchipBomb;
    Pattern BlastLineHor, BlastLineVer, BlastLineLine, BlastLineBomb;
    Pattern BlastOmni, BlastTint;
    Pattern BlastOmniDoubleHor, BlastTintDoubleHor, BlastOmniDoubleVer, BlastTintDoubleVer;

    // 0xRRGGBB by chip colour id, all 0 until the module fills them.
    ColorTable ColorsNormal{}, ColorsBright{}, ColorsAlt{}, ColorsTintIn{}, ColorsTintOut{};

    // Fills the record from the module's plain data: the declared keys, then "blasts", the
    // derived patterns and "colors". Raises kestrel::Error naming what was wrong.
    void parseData(const IConfigContext& context, const kestrel::Record& data) override;

    double getLengthScale() const override { return CellSize; }
};

}  // namespace match3
