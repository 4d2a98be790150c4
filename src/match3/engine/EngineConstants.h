#pragma once
// Every timing and tuning value of the engine, filled once from the game's engine
// configuration (parseData) and then only read, shared by every engine of the process.
// Nothing here has a built-in value: integers hold -559038737 until parsed, patterns none,
// sequences and drag tables are empty.
//
// The configuration value (the table the game scripts' engine configuration returns, or the
// same shape read from JSON) has the members "params" (integer entry -> integer),
// "explosions" (name -> list of waves {"time", "pattern"}), "nukes" (name -> {"pattern",
// "waves": list of {"key", "time"}}) and "sequences" (name -> {"start", "finish", "steps"}).
// parseData rejects a table that does not name every entry exactly once, with the first
// violation's message.

#include <cstdint>
#include <memory>

#include "data/Value.h"
#include "match3/engine/math/DragEquation.h"
#include "match3/engine/math/Sequence.h"
#include "match3/engine/math/TimeDragEquation.h"

// clang-format off
#define MATCH3_ENGINE_INT_CONSTANTS(X) \
    /* swaps, moves and turn flow */ \
    X(SwapTime) \
    X(SwapMoveLock) \
    X(BoosterHandSwapTime) \
    X(BoosterHammerLockTime) \
    X(ValeSplashDelay) \
    X(PostExplodeDelay) \
    X(SwapMatchLockForActivatedLine) \
    X(SwapMatchLockForActivatedBomb) \
    /* counts */ \
    X(ReshuffleSelections) \
    X(ReshuffleAttempts) \
    X(ReshuffleVisualAttempts) \
    X(MaxRolls) \
    X(MaxConsistentRepairTiles) \
    /* falls, arrows and locks */ \
    X(ChipFallAcceleration) \
    X(ChipFallTerminalVelocity) \
    X(ArrowMaxTravelTime) \
    X(ArrowMinTravelTime) \
    X(ArrowLockTime) \
    X(ExplosionLockTime) \
    /* bonus creation and decay */ \
    X(ChipHitDecayTime) \
    X(BombDecayTime) \
    X(LineDecayTime) \
    X(MineDecayTime) \
    X(BonusSpawnLockTime) \
    X(BonusSpawnTime) \
    X(BonusProtectionTime) \
    /* standard bonus explosions */ \
    X(MineExplodeTime) \
    X(LineExplodeTime) \
    X(BombExplodeTime) \
    X(OmniExplodeTime) \
    X(TintExplodeTime) \
    X(MineMineExplodeTime) \
    X(LineMineMineExplodeTime) \
    X(LineMineLineExplodeTime) \
    X(LineLineExplodeTime) \
    X(BombMineMineExplodeTime) \
    X(BombMineBombExplodeTime) \
    X(BombLineExplodeTime) \
    X(BombBombExplodeTime) \
    /* omni */ \
    X(OmniDelayTime) \
    X(OmniDecayTime) \
    X(OmniMaxActivationTime) \
    X(OmniLinkTime) \
    X(OmniDelayAfterActivationBeforeExplosion) \
    X(OmniEndDelay) \
    X(OmniPreEndDelay) \
    X(OmniSelfExplosionDelay) \
    X(OmniUnlockDelay) \
    X(OmniOmniExplodeTime) \
    X(OmniOmniWindupTime) \
    X(OmniOmniSelfExplosionDelay) \
    X(OmniOmniDecayTime) \
    X(OmniOmniUnlockDelay) \
    X(OmniOmniPropagationTime) \
    X(OmniOmniUltimateUnlockDelay) \
    X(OmniEnergycubeLockTime) \
    /* tint */ \
    X(TintDelayTime) \
    X(TintDecayTime) \
    X(TintLinkTime) \
    X(TintOmniExplodeTime) \
    X(TintOmniWindupTime) \
    X(TintOmniSecondWaveDelay) \
    X(TintOmniSelfExplosionDelay) \
    X(TintEndDelay) \
    X(TintPreEndDelay) \
    X(TintOmniDecayTime) \
    X(TintOmniUnlockDelay) \
    X(TintOmniPropagationTime) \
    X(TintOmniUltimateUnlockDelay) \
    X(TintDelayAfterActivationBeforeExplosion) \
    X(TintSelfExplosionDelay) \
    X(TintUnlockDelay) \
    X(TintComboUnlockDelay) \
    X(TintTintUltimateUnlockDelay) \
    X(TintEnergycubeLockTime) \
    /* alternate bonus set */ \
    X(AltOmniDelayTime) \
    X(AltOmniComboDelayTime) \
    X(AltOmniComboUnlockDelay) \
    X(AltOmniFireDelay) \
    X(AltMineExplodeTime) \
    X(AltLineExplodeTime) \
    X(AltBombExplodeTime) \
    X(AltOmniExplodeTime) \
    X(AltBombDecayTime) \
    X(AltMineMineExplodeTime) \
    X(AltMineLineExplodeTime) \
    X(AltMineBombExplodeTime) \
    X(AltLineLineExplodeTime) \
    X(AltLineBombExplodeTime) \
    X(AltBombBombExplodeTime) \
    X(AltOmniOmniExplodeTime) \
    X(AltOmniOmniWindupTime) \
    /* combos */ \
    X(ComboFuseTargetDonorLockTime) \
    X(ComboFuseTargetDonorDecayTime) \
    X(ComboFuseTargetPrimaryTime) \
    X(ComboFuseTargetSecondaryTime) \
    X(ComboSwapDonorLockTime) \
    X(ComboSwapRecipientLockTime) \
    X(ComboFuseTargetRecipientLockTime) \
    X(ComboFuseBetweenPrimaryTime) \
    X(ComboFuseBetweenSecondaryTime) \
    X(ComboFuseBetweenDonorDecayTime) \
    X(ComboAltMineAnyTime) \
    X(ComboAltMineMineTime) \
    X(ComboAltLineLineTime) \
    X(ComboAltBombBombTime) \
    X(ComboAltBombLineTime) \
    X(ComboAltOmniOmniTime) \
    X(ComboAltOmniAnyTime) \
    /* missiles and super bonuses */ \
    X(MissileFlyTime) \
    X(MissileExtraFlyTime) \
    X(MissileRetargetFlyTime) \
    X(MissileRetargetExtraFlyTime) \
    X(MissileDelay) \
    X(MissileExtraDelay) \
    X(SuperBombDelay) \
    X(SuperOmniDelay) \
    X(SuperTintDelay) \
    X(MagicBoxFlightTime) \
    /* special chips */ \
    X(DiamondCollectTime) \
    X(FrogDestroyTime) \
    X(FrogProtectionTime) \
    X(CharacterWalkTime) \
    X(CharacterPreWalkTime) \
    X(CharacterBumpTime) \
    X(FoodDecayTime) \
    X(FoodConsumeDelay) \
    X(FoodConsumeTime) \
    X(FoodChipProtectionTime) \
    X(StoneChipProtectionTime) \
    X(StoneChipDestroyTime) \
    X(ChipCookieDestroyTime) \
    X(BirdDestroyTime) \
    X(BirdProtectionTime) \
    X(SnailConvertTime) \
    X(SnailProtectTime) \
    X(EggConvertTime) \
    X(EggProtectTime) \
    X(EggProtectionTime) \
    X(EggDestroyTime) \
    X(GrassBallProtectTime) \
    X(CoinChipDestroyTime) \
    X(LiquidIncreaseDelay) \
    X(ClamToggleDefaultTime) \
    X(ClamToggleDelayFromMissileHit) \
    X(ClamLockTime) \
    X(ClamUnlockTime) \
    X(ClamLineExtraLockTime) \
    X(ClamMineExtraLockTime) \
    /* covers */ \
    X(StoneProtectionTime) \
    X(StoneDestroyTime) \
    X(ChocolateDestroyTime) \
    X(HotlavaDestroyTime) \
    X(CoverButterflyDestroyTime) \
    X(CoverButterflyProtectionTime) \
    X(CoverButterflyActivateTime) \
    X(CoverGumDestroyTime) \
    X(CoverGumProtectionTime) \
    X(BoundProtectionTime) \
    X(FrozenProtectionTime) \
    X(BoundDestroyTime) \
    X(FrozenDestroyTime) \
    X(HoneyProtectionTime) \
    X(HoneyDestroyTime) \
    X(DucksDestroyTime) \
    X(CatsBusketDestroyTime) \
    X(CatsBusketProtectionTime) \
    X(CatsBusketRemoveTime) \
    X(BushDestroyTime) \
    X(StatueProtectionTime) \
    X(StatueDestroyTime) \
    X(FizzPurpleDestroyTime) \
    X(FizzPurpleProtectionTime) \
    X(FizzPurpleActivateTime) \
    X(FizzPurpleLockTime) \
    X(FizzBlueDestroyTime) \
    X(FizzBlueProtectionTime) \
    X(FizzBlueActivateTime) \
    X(FizzBlueLockTime) \
    X(SnakeExplodeTime) \
    X(SnakeActivateTime) \
    X(SnakeDestroyTime) \
    X(NestDestroyTime) \
    X(NestProtectTime) \
    X(AquariumActivateTime) \
    X(AquariumDestroyDelayTime) \
    X(AquariumDestroyTime) \
    X(RecieverDestroyTime) \
    X(RecieverSpreadJamDelay) \
    X(LeafProtectionTime) \
    X(LeafDestroyTime) \
    X(GardenFlowerLockTime) \
    X(GardenDestroyTime) \
    X(DogFeedTime) \
    X(DogFeedTimeFirst) \
    X(DogGoodByeTime) \
    X(DogScoreToFeedEndTime) \
    X(DogSausageDestroyTime) \
    X(BankDestroyTime) \
    X(BankDestroyDelay) \
    X(BankCoinConsumeTime) \
    X(BankCoinConsumeDelay) \
    X(ChestDestroyTimeOffset) \
    X(BoomberryExplodeDelay) \
    X(BoomberryWaveDelay) \
    X(BoomberryDestroyDelay) \
    X(BoomberryDestroyTime) \
    X(DrillActivateDelay) \
    X(DrillDestroyTime) \
    X(JewelBoxDestroyTime) \
    X(JewelToggleDefaultTime) \
    X(BloopletDestroyTime) \
    X(MagnetDestroyTime) \
    X(MagnetDepartTime) \
    X(MagnetTrackDestroyTime) \
    X(MagnetMoveTime) \
    X(MagnetBumpDelay) \
    X(MagnetBumpTime) \
    X(MagnetChangeCellTime) \
    X(BookshelfDestroyTime) \
    X(BookshelfDoorProtectTime) \
    X(CageDestroyTime) \
    X(IceCreamDestroyTime) \
    X(IceCreamDoorProtectTime) \
    /* tiles, padlocks and fossils */ \
    X(GoldenTileProtectionTime) \
    X(IceTileProtectionTime) \
    X(GoldTileRepairTime) \
    X(FossilLockTime) \
    X(PadlockUnlockStartDelay) \
    X(PadlockUnlockEndDelay)

#define MATCH3_ENGINE_EXPLOSIONS(X) \
    X(Bomb) \
    X(BombBomb) \
    X(SuperBomb) \
    X(AltMine) \
    X(AltBomb) \
    X(AltBombBomb) \
    X(FizzPurpleExplosion) \
    X(FizzBlueExplosion)

#define MATCH3_ENGINE_NUKES(X) \
    X(OmniOmni) \
    X(AltOmniOmni) \
    X(TintOmniFirst) \
    X(TintOmniSecond) \
    X(Boomberry)

#define MATCH3_ENGINE_SEQUENCES(X) \
    X(OmniActivationSeq) \
    X(AltOmniActivationSeq) \
    X(OmniRegularExplosionSeq) \
    X(OmniMineExplosionSeq) \
    X(OmniLineExplosionSeq) \
    X(OmniBombExplosionSeq) \
    X(AltOmniLineExplosionSeq) \
    X(TintActivationSeq) \
    X(TintTintActivationSeq) \
    X(TintMineExplosionSeq) \
    X(TintLineExplosionSeq) \
    X(TintBombExplosionSeq) \
    X(PadlockUnlockSeq) \
    X(GardenDestroySeq)
// clang-format on

namespace match3 {

class ExplosionPattern;
class NukePattern;

class EngineConstants {
public:
    static constexpr int32_t TicksPerSec = 10000;
    static constexpr int32_t VelocityDivisor = 10000;
    static constexpr int32_t N_Divider = 10000;
    static constexpr int32_t MatchLockTime = 0;
    static constexpr int32_t MoveSamples = 1000;
    static constexpr int32_t TimedSamples = 64;
    // What an integer entry holds until it is parsed (the bit pattern DEADBEEF).
    static constexpr int32_t Unparsed = -559038737;
    // A sequence may not have more steps than this (each step is one stored point).
    static constexpr int32_t MaxSequenceSteps = 4096;

    EngineConstants();
    ~EngineConstants();
    EngineConstants(const EngineConstants&) = delete;
    EngineConstants& operator=(const EngineConstants&) = delete;

    // Fills the record from the configuration value; raises kestrel::Error at the first
    // violation. Called once per record; after an error the record is not to be used.
    void parseData(const kestrel::Value& data);

private:
    void checkMechanismTimelines() const;

public:
#define MATCH3_CONSTANT_INT_FIELD(name) int32_t name = Unparsed;
    MATCH3_ENGINE_INT_CONSTANTS(MATCH3_CONSTANT_INT_FIELD)
#undef MATCH3_CONSTANT_INT_FIELD

#define MATCH3_CONSTANT_EXPLOSION_FIELD(name) std::unique_ptr<ExplosionPattern> name;
    MATCH3_ENGINE_EXPLOSIONS(MATCH3_CONSTANT_EXPLOSION_FIELD)
#undef MATCH3_CONSTANT_EXPLOSION_FIELD

#define MATCH3_CONSTANT_NUKE_FIELD(name) std::unique_ptr<NukePattern> name;
    MATCH3_ENGINE_NUKES(MATCH3_CONSTANT_NUKE_FIELD)
#undef MATCH3_CONSTANT_NUKE_FIELD

#define MATCH3_CONSTANT_SEQUENCE_FIELD(name) Sequence name;
    MATCH3_ENGINE_SEQUENCES(MATCH3_CONSTANT_SEQUENCE_FIELD)
#undef MATCH3_CONSTANT_SEQUENCE_FIELD

    // Chip falls: solved from ChipFallAcceleration and ChipFallTerminalVelocity.
    DragEquation ChipFallDragEq;
    // Line arrows and ray locks: solved from ArrowMaxTravelTime and ArrowMinTravelTime.
    TimeDragEquation LineArrowDragEq;
};

}  // namespace match3
