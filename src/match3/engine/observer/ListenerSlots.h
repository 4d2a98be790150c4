/*
 * Holds two list macros and the forward declarations the second one needs; it defines no objects
 * or functions. A user defines a small macro for one row, passes it to MATCH3_LISTENER_SLOTS and
 * undefines it again: IMatch3EngineListener makes a pure virtual method from each row, and
 * ListenerSlot.cpp makes a data entry. An edit to a row therefore changes the interface and the
 * run-time table together. The table is plain text to the preprocessor, so a mistake in a row
 * shows up where the table is expanded, not here. Parameter types are unqualified, so expansions
 * that use them belong in namespace match3.
 */
#pragma once
// The one table of the engine observer's operations, in slot order (the declaration order of
// IMatch3EngineListener). The interface, NullListener, RecordingListener and the bracket
// checker are all expanded from it, so they cannot drift apart.
//
// MATCH3_LISTENER_SLOTS(X) calls X(slot, name, role, partner, (parameters), (arguments)):
// role Opens: a bracket closed by slot `partner`; Closes: ends the bracket of slot `partner`;
// Plain: no bracket. Engine objects come as pointers (an absent one is nullptr) and stay
// valid only during the call unless their owner says otherwise; lists are the engine's
// scratch lists. Code tables (SwapEvent, ChipEvent, colours, sides, ...) come as const
// pointers to their constant values. EngineObject is the untyped value of goal reports (the
// counted piece or the extra value) and of onError's related value.
//
// MATCH3_LISTENER_TYPES(T) names every engine class that appears in the table.

#include <cstdint>
#include <string_view>
#include <vector>

// clang-format off
#define MATCH3_LISTENER_TYPES(T) \
    T(ActivationEvent) \
    T(ArrowTrigger) \
    T(BombChip) \
    T(BombTrigger) \
    T(BonusElement) \
    T(BoosterMove) \
    T(CellEdge) \
    T(CellsPattern) \
    T(CharacterChip) \
    T(Chip) \
    T(ChipDestroyReason) \
    T(ChipEvent) \
    T(Combo) \
    T(CookieChip) \
    T(Cover) \
    T(CoverBank) \
    T(CoverBloopletPiece) \
    T(CoverBookshelfPiece) \
    T(CoverBoomberryPiece) \
    T(CoverBound) \
    T(CoverButterfly) \
    T(CoverCagePiece) \
    T(CoverCatsBusket) \
    T(CoverChest) \
    T(CoverDog) \
    T(CoverDrillCore) \
    T(CoverDucksPiece) \
    T(CoverGarden) \
    T(CoverIceCreamPiece) \
    T(CoverJewelBoxPiece) \
    T(CoverMagicBox) \
    T(CoverMagnet) \
    T(CoverNestPiece) \
    T(CoverSausage) \
    T(CoverSnakePiece) \
    T(CoverTrack) \
    T(Decor) \
    T(DigMarker) \
    T(EngineBorder) \
    T(EngineCell) \
    T(EngineChipBird) \
    T(EngineChipClam) \
    T(EngineChipEgg) \
    T(EngineColor) \
    T(EngineMove) \
    T(EngineObject) \
    T(EnginePadlock) \
    T(EngineZone) \
    T(EventExplosion) \
    T(ExplosionPattern) \
    T(FieldFrame) \
    T(FieldRegion) \
    T(FoodChip) \
    T(Fossil) \
    T(FrogChip) \
    T(GoalEvent) \
    T(GoalEventType) \
    T(GoalTask) \
    T(HitQueue) \
    T(HitSource) \
    T(MagicBoxTrigger) \
    T(MatchGroup) \
    T(MissileTrigger) \
    T(PadlockTask) \
    T(Plate) \
    T(PortalNodeLink) \
    T(PrelevelBoost) \
    T(ReshuffleAction) \
    T(RoadTile) \
    T(Side) \
    T(SingularityActionInstance) \
    T(SingularityTrigger) \
    T(SnailChip) \
    T(Snake) \
    T(SpecialGeneratorState) \
    T(SpeechInfo) \
    T(SpeechType) \
    T(Subchip) \
    T(SubchipEdge) \
    T(SubchipEnergycube) \
    T(SwapEvent) \
    T(Tile) \
    T(TileEngineGold) \
    T(TileEngineGrass) \
    T(TileEngineJam) \
    T(UIAction) \
    T(WaferChip) \
    T(Wave)

namespace match3 {

// Supplies its own semicolon because the entries of the type list stand side by side with nothing
// between them: T(Chip) T(Combo) becomes "class Chip; class Combo;". Each listed name must really
// be a class type, since an enum or an alias of the same name in this namespace would conflict
// with the declaration. Listing a name twice does no harm, as a class may be declared repeatedly.
#define MATCH3_LISTENER_DECLARE_TYPE(name) class name;
// Incomplete types are enough for the table, which passes engine objects as pointers or as
// references to vectors of pointers, so this header includes no engine class and changes to those
// classes do not reach it. Code that looks inside an argument must include the header of that
// class itself. A type used in a row but left out of the list is not noticed at this line; it
// fails where the parameter lists are expanded, as in IMatch3EngineListener, while
// ListenerSlot.cpp, which ignores those lists, would still compile.
MATCH3_LISTENER_TYPES(MATCH3_LISTENER_DECLARE_TYPE)
#undef MATCH3_LISTENER_DECLARE_TYPE

}  // namespace match3

// Slot numbers must run from 1 without gaps, because BySlot indexes by slot - 1, and
// ListenerSlot::Count must change with the number of rows. The role counts, not the name:
// onReshuffleBegin is Plain and opens nothing. Partners must point at each other and need not be
// neighbours: 15 pairs with 17, and 169 with 171. BracketChecker matches through the closing row's
// partner. Names are also data: renaming an operation makes the checker reject transcripts
// recorded under the old name. Parameters and arguments each sit in parentheses so that their
// commas stay within one macro argument, and both must keep the same order.
#define MATCH3_LISTENER_SLOTS(X) \
    X(1, onError, Plain, 0, (std::string_view what, std::string_view description, const EngineObject* related), (what, description, related)) \
    X(2, onTurnBegins, Plain, 0, (int32_t turn), (turn)) \
    X(3, onTurnEnds, Plain, 0, (), ()) \
    X(4, onTimestamp, Plain, 0, (int32_t timestamp), (timestamp)) \
    X(5, onChipsSwap, Plain, 0, (EngineCell* fromCell, EngineCell* toCell, Chip* fromChip, Chip* toChip, const SwapEvent* event), (fromCell, toCell, fromChip, toChip, event)) \
    X(6, onChipsCombineBegin, Opens, 7, (EngineCell* fromCell, EngineCell* toCell, Chip* fromChip, Chip* toChip, const Combo* combo, bool inverse), (fromCell, toCell, fromChip, toChip, combo, inverse)) \
    X(7, onChipsCombineEnd, Closes, 6, (), ()) \
    X(8, onChipFalls, Plain, 0, (Chip* chip, CellEdge* edge), (chip, edge)) \
    X(9, onChipFallEnds, Plain, 0, (Chip* chip), (chip)) \
    X(10, onChipGenerated, Plain, 0, (Chip* chip, CellEdge* edge), (chip, edge)) \
    X(11, onMatchGroupCreated, Plain, 0, (MatchGroup* matchGroup), (matchGroup)) \
    X(12, onMatchGroupCellAdded, Plain, 0, (MatchGroup* matchGroup, EngineCell* cell), (matchGroup, cell)) \
    X(13, onMatchGroupHitTimeUpdated, Plain, 0, (MatchGroup* matchGroup, int32_t hitTimestamp), (matchGroup, hitTimestamp)) \
    X(14, onMatchGroupsMerge, Plain, 0, (MatchGroup* sourceGroup, MatchGroup* targetGroup), (sourceGroup, targetGroup)) \
    X(15, onMatchGroupActivateBegin, Opens, 17, (MatchGroup* matchGroup), (matchGroup)) \
    X(16, onSpawnBonus, Plain, 0, (BonusElement* bonus), (bonus)) \
    X(17, onMatchGroupActivateEnd, Closes, 15, (), ()) \
    X(18, onExplosionPropagateBegin, Opens, 19, (BombTrigger* explosion, const CellsPattern* pattern), (explosion, pattern)) \
    X(19, onExplosionPropagateEnd, Closes, 18, (), ()) \
    X(20, onExplosionDecays, Plain, 0, (BombTrigger* explosion), (explosion)) \
    X(21, onChipFallsIntoExplosionBegin, Opens, 22, (BombTrigger* explosion, EngineCell* cell, Chip* chip), (explosion, cell, chip)) \
    X(22, onChipFallsIntoExplosionEnd, Closes, 21, (), ()) \
    X(23, onChipTriggersEventBegin, Opens, 24, (Chip* chip, const ChipEvent* event), (chip, event)) \
    X(24, onChipTriggersEventEnd, Closes, 23, (), ()) \
    X(25, onChipSpawnsExplosion, Plain, 0, (Chip* chip, EngineCell* cell, BombTrigger* explosion), (chip, cell, explosion)) \
    X(26, onCoverSpawnExplosion, Plain, 0, (Cover* cover, EngineCell* cell, BombTrigger* explosion), (cover, cell, explosion)) \
    X(27, onChipDecays, Plain, 0, (Chip* chip), (chip)) \
    X(28, onChipSpawnsArrow, Plain, 0, (Chip* chip, EngineCell* cell, ArrowTrigger* arrow), (chip, cell, arrow)) \
    X(29, onArrowPropagateBegin, Opens, 30, (ArrowTrigger* arrow, EngineCell* cell), (arrow, cell)) \
    X(30, onArrowPropagateEnd, Closes, 29, (), ()) \
    X(31, onArrowPropagateBorderBegin, Opens, 32, (ArrowTrigger* arrow, EngineBorder* border), (arrow, border)) \
    X(32, onArrowPropagateBorderEnd, Closes, 31, (), ()) \
    X(33, onArrowDecays, Plain, 0, (ArrowTrigger* arrow), (arrow)) \
    X(34, onChipFallsIntoArrowBegin, Opens, 35, (ArrowTrigger* arrow, EngineCell* cell, Chip* chip), (arrow, cell, chip)) \
    X(35, onChipFallsIntoArrowEnd, Closes, 34, (), ()) \
    X(36, onChipSpawnsSingularity, Plain, 0, (Chip* chip, EngineCell* cell, SingularityTrigger* singularity), (chip, cell, singularity)) \
    X(37, onSingularityCapturesChip, Plain, 0, (SingularityTrigger* singularity, SingularityActionInstance* action, Chip* chip), (singularity, action, chip)) \
    X(38, onSignularityActsOnChipBegin, Opens, 39, (SingularityTrigger* singularity, SingularityActionInstance* action, Chip* chip), (singularity, action, chip)) \
    X(39, onSingularityActsOnChipEnd, Closes, 38, (), ()) \
    X(40, onSingularityReleasesChip, Plain, 0, (SingularityTrigger* singularity, Chip* chip, int32_t actionId), (singularity, chip, actionId)) \
    X(41, onSingularityDecays, Plain, 0, (SingularityTrigger* singularity), (singularity)) \
    X(42, onChipActivated, Plain, 0, (Chip* chip, const ActivationEvent* reason), (chip, reason)) \
    X(43, onChipProcs, Plain, 0, (Chip* chip), (chip)) \
    X(44, onChipDestroyed, Plain, 0, (Chip* chip, const ChipDestroyReason* reason), (chip, reason)) \
    X(45, onChipRecolored, Plain, 0, (Chip* chip, const EngineColor* color), (chip, color)) \
    X(46, onChipMorphs, Plain, 0, (Chip* oldChip, Chip* newChip), (oldChip, newChip)) \
    X(47, onChipsCombineFuseTarget, Plain, 0, (Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell, EngineCell* toCell, bool needSwap), (primaryChip, secondaryChip, fromCell, toCell, needSwap)) \
    X(48, onChipsCombineFuseBetween, Plain, 0, (Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell, EngineCell* toCell, bool needSwap), (primaryChip, secondaryChip, fromCell, toCell, needSwap)) \
    X(49, onChipsCombineSwap, Plain, 0, (Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell, EngineCell* toCell, bool needSwap), (primaryChip, secondaryChip, fromCell, toCell, needSwap)) \
    X(50, onReshuffleBegin, Plain, 0, (int32_t number), (number)) \
    X(51, onReshuffleActions, Plain, 0, (const std::vector<ReshuffleAction*>& actions), (actions)) \
    X(52, onChipInstantlyDecaysForBonus, Plain, 0, (Chip* chip), (chip)) \
    X(53, onWaveGenerationBegin, Opens, 54, (const Wave* wave), (wave)) \
    X(54, onWaveGenerationEnd, Closes, 53, (), ()) \
    X(55, onTileLevelDestroyed, Plain, 0, (EngineCell* cell, Tile* tile), (cell, tile)) \
    X(56, onTileDestroyed, Plain, 0, (Tile* tile), (tile)) \
    X(57, onCoverBoundLevelDestroyed, Plain, 0, (CoverBound* coverBound), (coverBound)) \
    X(58, onCoverDestroyed, Plain, 0, (Cover* cover, int32_t decayTimestamp), (cover, decayTimestamp)) \
    X(59, onCoverLevelDestroyed, Plain, 0, (Cover* cover), (cover)) \
    X(60, onCoverDecays, Plain, 0, (Cover* cover), (cover)) \
    X(61, onChipSupercharged, Plain, 0, (Chip* chip, int32_t delay, const ActivationEvent* reason), (chip, delay, reason)) \
    X(62, onChipSuperchargeHitBegin, Opens, 63, (Chip* chip), (chip)) \
    X(63, onChipSuperchargeHitEnd, Closes, 62, (), ()) \
    X(64, onChocolateGrowBegin, Opens, 65, (EngineCell* cell, Cover* chocolateCover), (cell, chocolateCover)) \
    X(65, onChocolateGrowEnd, Closes, 64, (EngineCell* cell), (cell)) \
    X(66, onHotlavaGrowBegin, Opens, 67, (EngineCell* cell, Cover* cover), (cell, cover)) \
    X(67, onHotlavaGrowEnd, Closes, 66, (EngineCell* cell), (cell)) \
    X(68, onWaveReplacedChip, Plain, 0, (EngineCell* cell, Chip* oldChip, Chip* newChip, bool with_effect), (cell, oldChip, newChip, with_effect)) \
    X(69, onWaveReplacedCover, Plain, 0, (EngineCell* cell, Cover* oldCover, Cover* newCover, bool with_effect), (cell, oldCover, newCover, with_effect)) \
    X(70, onWaveReplacedTile, Plain, 0, (EngineCell* cell, Tile* oldTile, Tile* newTile, bool with_effect), (cell, oldTile, newTile, with_effect)) \
    X(71, onWaveReplacedFossil, Plain, 0, (Fossil* oldFossil, Fossil* newFossil, bool with_effect), (oldFossil, newFossil, with_effect)) \
    X(72, onWaveReplacedPlate, Plain, 0, (EngineBorder* border, Plate* oldPlate, Plate* newPlate, bool with_effect), (border, oldPlate, newPlate, with_effect)) \
    X(73, onWaveReplacedSubchip, Plain, 0, (EngineCell* engineCell, Subchip* oldChip, Subchip* newChip, bool with_effect), (engineCell, oldChip, newChip, with_effect)) \
    X(74, onMovesLeftChanged, Plain, 0, (int32_t movesLeft), (movesLeft)) \
    X(75, onMessageSay, Plain, 0, (std::string_view message), (message)) \
    X(76, onMoveFieldFrame, Plain, 0, (FieldFrame* frame), (frame)) \
    X(77, onRoadTileRepaired, Plain, 0, (RoadTile* roadTile), (roadTile)) \
    X(78, onRoadTileRepairStarted, Plain, 0, (RoadTile* roadTile, TileEngineGold* tileGold, int32_t repairTime), (roadTile, tileGold, repairTime)) \
    X(79, onSpecialGeneratorGenerationBegin, Opens, 80, (SpecialGeneratorState* genState), (genState)) \
    X(80, onSpecialGeneratorGenerationEnd, Closes, 79, (), ()) \
    X(81, onUIActionAdded, Plain, 0, (UIAction* action), (action)) \
    X(82, onUIActionRemoved, Plain, 0, (UIAction* action), (action)) \
    X(83, onSpeech, Plain, 0, (const SpeechType* type, SpeechInfo* speech), (type, speech)) \
    X(84, onSpeechClear, Plain, 0, (), ()) \
    X(85, onHighlight, Plain, 0, (bool highlightActive, FieldRegion* highlight), (highlightActive, highlight)) \
    X(86, onGameOverOutOfMoves, Plain, 0, (), ()) \
    X(87, onGameOverNoMoreReshuffles, Plain, 0, (), ()) \
    X(88, onGameOver, Plain, 0, (), ()) \
    X(89, onValeSplashBegin, Plain, 0, (bool needValeSplash), (needValeSplash)) \
    X(90, onCharacterBumps, Plain, 0, (CharacterChip* characterChip, EngineCell* cell), (characterChip, cell)) \
    X(91, onArrowDisarmed, Plain, 0, (ArrowTrigger* arrowTrigger), (arrowTrigger)) \
    X(92, onCameraLock, Plain, 0, (), ()) \
    X(93, onCameraUnlock, Plain, 0, (), ()) \
    X(94, onCameraMove, Plain, 0, (const std::vector<EngineZone*>& zones), (zones)) \
    X(95, onJamFlows, Plain, 0, (EngineCell* cell, TileEngineJam* jam, bool isReciver), (cell, jam, isReciver)) \
    X(96, onCameraResize, Plain, 0, (int32_t width, int32_t height), (width, height)) \
    X(97, onShowHintArrow, Plain, 0, (EngineZone* zone, double angle), (zone, angle)) \
    X(98, onShowTutorialDialog, Plain, 0, (std::string_view symbol, std::string_view text), (symbol, text)) \
    X(99, onMissileHitBegin, Opens, 100, (MissileTrigger* missileTrigger, EngineCell* target), (missileTrigger, target)) \
    X(100, onMissileHitEnd, Closes, 99, (), ()) \
    X(101, onMissileCreated, Plain, 0, (MissileTrigger* trigger, int32_t order, int32_t total), (trigger, order, total)) \
    X(102, onMissileLaunched, Plain, 0, (MissileTrigger* trigger), (trigger)) \
    X(103, onScoreChanged, Plain, 0, (const EngineObject* source, const EngineObject* extra, const GoalEventType* reason, int32_t count), (source, extra, reason, count)) \
    X(104, onTaskAdded, Plain, 0, (GoalTask* task), (task)) \
    X(105, onTaskRemoved, Plain, 0, (GoalTask* task), (task)) \
    X(106, onTaskTargetChanged, Plain, 0, (GoalTask* task), (task)) \
    X(107, onTaskCompletableChanged, Plain, 0, (GoalTask* task), (task)) \
    X(108, onFossilCollected, Plain, 0, (Fossil* fossil), (fossil)) \
    X(109, onBeginFossilExtraction, Opens, 110, (Fossil* fossil), (fossil)) \
    X(110, onEndFossilExtraction, Closes, 109, (Fossil* fossil), (fossil)) \
    X(111, onPlateDestroyed, Plain, 0, (Plate* plate), (plate)) \
    X(112, onPlateRemoved, Plain, 0, (Plate* plate), (plate)) \
    X(113, onPlateLevelDestroyed, Plain, 0, (Plate* plate), (plate)) \
    X(114, onCharacterEats, Plain, 0, (CharacterChip* characterChip, FoodChip* food, int32_t foodConsumeTime), (characterChip, food, foodConsumeTime)) \
    X(115, onExplosionHitsCell, Plain, 0, (EngineCell* cell, const ExplosionPattern* pattern), (cell, pattern)) \
    X(116, onGameOverGoalReached, Plain, 0, (), ()) \
    X(117, onDecorAdded, Plain, 0, (Decor* decor), (decor)) \
    X(118, onDecorRemoved, Plain, 0, (Decor* decor), (decor)) \
    X(119, onUIWait, Plain, 0, (double seconds), (seconds)) \
    X(120, onEnergycubeSpreads, Plain, 0, (EngineCell* cell, SubchipEnergycube* subchip, bool isReciever), (cell, subchip, isReciever)) \
    X(121, onSubchipFalls, Plain, 0, (Subchip* chip, SubchipEdge* edge), (chip, edge)) \
    X(122, onSubchipFallEnds, Plain, 0, (Subchip* chip), (chip)) \
    X(123, onGrassGrowBegin, Opens, 124, (EngineCell* cell, TileEngineGrass* tile), (cell, tile)) \
    X(124, onGrassGrowEnd, Closes, 123, (EngineCell* cell), (cell)) \
    X(125, onGumCoverGrowBegin, Opens, 126, (EngineCell* cell, Cover* cover), (cell, cover)) \
    X(126, onGumCoverGrowEnd, Closes, 125, (EngineCell* cell), (cell)) \
    X(127, onGumTileGrowBegin, Opens, 128, (EngineCell* cell, Tile* tile), (cell, tile)) \
    X(128, onGumTileGrowEnd, Closes, 127, (EngineCell* cell), (cell)) \
    X(129, onBoosterCrossSpawnsArrow, Plain, 0, (EngineCell* cell, ArrowTrigger* arrow), (cell, arrow)) \
    X(130, onBoosterApplied, Plain, 0, (BoosterMove* booster), (booster)) \
    X(131, onPrelevelBoosterChangesChip, Plain, 0, (const PrelevelBoost* booster, Chip* chip, Chip* new_chip), (booster, chip, new_chip)) \
    X(132, onCoverMovedWithChip, Plain, 0, (Chip* chip, Cover* cover, EngineCell* from_cell, EngineCell* to_cell), (chip, cover, from_cell, to_cell)) \
    X(133, onSuperchipBombSpawnsExplosion, Plain, 0, (EngineCell* cell, BombTrigger* trigger), (cell, trigger)) \
    X(134, onSuperchipBombExplodes, Plain, 0, (EngineCell* cell), (cell)) \
    X(135, onSuperchipOmniSpawnsExplosion, Plain, 0, (EngineCell* cell, BombTrigger* trigger), (cell, trigger)) \
    X(136, onSuperchipOmniExplodes, Plain, 0, (EngineCell* cell), (cell)) \
    X(137, onSuperchipTintExplodes, Plain, 0, (EngineCell* cell), (cell)) \
    X(138, onSuperchipTintSpawnsSingularity, Plain, 0, (EngineCell* cell, SingularityTrigger* singularity_trigger), (cell, singularity_trigger)) \
    X(139, onSuperchipLineExplodes, Plain, 0, (BonusElement* bonus), (bonus)) \
    X(140, onChipFrogLevelDestroy, Plain, 0, (FrogChip* frogChip), (frogChip)) \
    X(141, onChipWaferLevelDestroy, Plain, 0, (WaferChip* waferChip), (waferChip)) \
    X(142, onChipFoodLevelDestroy, Plain, 0, (FoodChip* foodChip), (foodChip)) \
    X(143, onBeltMoveBegin, Opens, 144, (), ()) \
    X(144, onBeltMoveEnd, Closes, 143, (), ()) \
    X(145, onBeltMovesChip, Plain, 0, (EngineCell* from_cell, EngineCell* to_cell, Chip* chip, PortalNodeLink* link), (from_cell, to_cell, chip, link)) \
    X(146, onPrelevelBoosterActivateBegin, Opens, 147, (const PrelevelBoost* booster), (booster)) \
    X(147, onPrelevelBoosterActivateEnd, Closes, 146, (const PrelevelBoost* booster), (booster)) \
    X(148, onPrelevelBoostersStart, Opens, 149, (), ()) \
    X(149, onPrelevelBoostersFinish, Closes, 148, (), ()) \
    X(150, onChipSnailConvertBegins, Plain, 0, (SnailChip* snail_chip), (snail_chip)) \
    X(151, onChipContainerSpawnsChip, Plain, 0, (EngineCell* cell, Chip* chip), (cell, chip)) \
    X(152, onChipContainerSpawnsCover, Plain, 0, (EngineCell* cell, Cover* old_cover, Cover* cover), (cell, old_cover, cover)) \
    X(153, onChipContainerSpawnsTile, Plain, 0, (EngineCell* cell, Tile* old_tile, Tile* tile), (cell, old_tile, tile)) \
    X(154, onSnakeActivated, Plain, 0, (Snake* snake), (snake)) \
    X(155, onSnakeLightsUp, Plain, 0, (CoverSnakePiece* piece, Snake* snake), (piece, snake)) \
    X(156, onSnakeSpawnsArrow, Plain, 0, (CoverSnakePiece* piece, EngineCell* cell, ArrowTrigger* arrow), (piece, cell, arrow)) \
    X(157, onSnakeHit, Plain, 0, (CoverSnakePiece* piece, Snake* snake, HitSource* hit_source), (piece, snake, hit_source)) \
    X(158, onSnakeExplodes, Plain, 0, (CoverSnakePiece* piece, Snake* snake), (piece, snake)) \
    X(159, onFizzPurpleExplodes, Plain, 0, (CoverBound* piece), (piece)) \
    X(160, onFizzBlueExplodes, Plain, 0, (CoverBound* piece), (piece)) \
    X(161, onCoverDucksLevelDestroyed, Plain, 0, (CoverDucksPiece* cover_ducks), (cover_ducks)) \
    X(162, onDigMarkerUpdated, Plain, 0, (DigMarker* digMarker), (digMarker)) \
    X(163, onDigMarkerAdvanced, Plain, 0, (DigMarker* digMarker), (digMarker)) \
    X(164, onTaskScoreBegin, Opens, 165, (GoalTask* goalTask, const EngineObject* source, const GoalEventType* reason), (goalTask, source, reason)) \
    X(165, onTaskScoreEnd, Closes, 164, (GoalTask* goalTask, const EngineObject* source, const GoalEventType* reason), (goalTask, source, reason)) \
    X(166, onApplyChipHitBegin, Opens, 167, (Chip* chip, HitQueue* hitQueue), (chip, hitQueue)) \
    X(167, onApplyChipHitEnd, Closes, 166, (Chip* chip, HitQueue* hitQueue), (chip, hitQueue)) \
    X(168, onButterflyLevelDestroyed, Plain, 0, (CoverButterfly* piece), (piece)) \
    X(169, onCoverCatsBusketCatsDestroyedBegin, Opens, 171, (CoverCatsBusket* cover_cats, const std::vector<int32_t>& hitCatsIdxs), (cover_cats, hitCatsIdxs)) \
    X(170, onCoverCatsBusketCatDestroyedVisit, Plain, 0, (CoverCatsBusket* coverCatsBusket, int32_t i), (coverCatsBusket, i)) \
    X(171, onCoverCatsBusketCatsDestroyedEnd, Closes, 169, (CoverCatsBusket* cover_cats, const std::vector<int32_t>& hitCatsIdxs), (cover_cats, hitCatsIdxs)) \
    X(172, onCoverCatsBusketShake, Plain, 0, (CoverCatsBusket* cover_cats), (cover_cats)) \
    X(173, onChipBirdLevelDestroy, Plain, 0, (EngineChipBird* engineChipBird), (engineChipBird)) \
    X(174, onChipBirdLevelRestored, Plain, 0, (EngineChipBird* engineChipBird), (engineChipBird)) \
    X(175, onAquariumHitBegin, Opens, 176, (CoverBound* coverBound), (coverBound)) \
    X(176, onAquariumHitEnd, Closes, 175, (CoverBound* coverBound), (coverBound)) \
    X(177, onLiquidIncreased, Plain, 0, (int32_t liquidID, int32_t curLevel, int32_t nextLevel), (liquidID, curLevel, nextLevel)) \
    X(178, onBubbleIncreasesLiquid, Plain, 0, (Chip* chip), (chip)) \
    X(179, onCoverNestLevelDestroyed, Plain, 0, (CoverNestPiece* coverNestPiece), (coverNestPiece)) \
    X(180, onCoverNestLevelRestored, Plain, 0, (CoverNestPiece* coverNestPiece), (coverNestPiece)) \
    X(181, onChipBombChangesColor, Plain, 0, (BombChip* bombChip, const EngineColor* color), (bombChip, color)) \
    X(182, onPadlockScore, Plain, 0, (PadlockTask* padlockTask, GoalEvent* goal, int32_t count), (padlockTask, goal, count)) \
    X(183, onPadlockTaskIncrease, Plain, 0, (PadlockTask* padlockTask, int32_t score), (padlockTask, score)) \
    X(184, onPadlockUnlocks, Plain, 0, (EnginePadlock* padlock), (padlock)) \
    X(185, onPadlockRemoved, Plain, 0, (EnginePadlock* padlock), (padlock)) \
    X(186, onPadlockActive, Plain, 0, (EnginePadlock* padlock, bool value), (padlock, value)) \
    X(187, onPadlockCovered, Plain, 0, (EnginePadlock* padlock, bool value), (padlock, value)) \
    X(188, onWaveReplacedPadlock, Plain, 0, (EnginePadlock* oldPadlock, EnginePadlock* newPadlock), (oldPadlock, newPadlock)) \
    X(189, onChipEggLevelDestroy, Plain, 0, (EngineChipEgg* engineChipEgg), (engineChipEgg)) \
    X(190, onChipEggConvertBegins, Plain, 0, (EngineChipEgg* engineChipEgg), (engineChipEgg)) \
    X(191, onChipClamToggle, Plain, 0, (EngineChipClam* engineChipClam, bool opening), (engineChipClam, opening)) \
    X(192, onCoverGardenFlowerCollected, Plain, 0, (CoverGarden* coverGarden), (coverGarden)) \
    X(193, onGardenCollected, Plain, 0, (const std::vector<CoverGarden*>& walk), (walk)) \
    X(194, onCoverGardenShake, Plain, 0, (CoverGarden* cover), (cover)) \
    X(195, onCoverDogEatsSausageChain, Plain, 0, (CoverDog* dog, const std::vector<CoverSausage*>& sausages, bool isFirst, int32_t time), (dog, sausages, isFirst, time)) \
    X(196, onCoverSausageHit, Plain, 0, (CoverSausage* coverSausage, const std::vector<CoverSausage*>& list, HitSource* hitSource), (coverSausage, list, hitSource)) \
    X(197, onCoverBankEats, Plain, 0, (CoverBank* coverBank, CoverChest* chest, int32_t consumeTime), (coverBank, chest, consumeTime)) \
    X(198, onCoverBankLevelDecreases, Plain, 0, (CoverBank* coverBank), (coverBank)) \
    X(199, onCoverChestHit, Plain, 0, (CoverChest* coverChest), (coverChest)) \
    X(200, onCoverBoomberryLevelDestroyed, Plain, 0, (CoverBoomberryPiece* coverBoomberryPiece), (coverBoomberryPiece)) \
    X(201, onBoomberryExplosion, Plain, 0, (CoverBoomberryPiece* cover, BombTrigger* bombTrigger), (cover, bombTrigger)) \
    X(202, onCoverBoomberryBeginExploding, Plain, 0, (CoverBoomberryPiece* cover), (cover)) \
    X(203, onBoomberryLastBerryActivated, Plain, 0, (CoverBoomberryPiece* cover), (cover)) \
    X(204, onChipMoved, Plain, 0, (Chip* chip, EngineCell* currentCell, EngineCell* targetCell), (chip, currentCell, targetCell)) \
    X(205, onMoveSubmitted, Plain, 0, (EngineMove* swap), (swap)) \
    X(206, onTurnResets, Plain, 0, (), ()) \
    X(207, onDrillScore, Plain, 0, (CoverDrillCore* coverDrill, GoalEvent* goal, int32_t consumed), (coverDrill, goal, consumed)) \
    X(208, onDrillActivates, Plain, 0, (CoverDrillCore* coverDrill), (coverDrill)) \
    X(209, onDrillRegistrationChanged, Plain, 0, (CoverDrillCore* coverDrill, bool registered), (coverDrill, registered)) \
    X(210, onCoverJewelLevelDestroyed, Plain, 0, (CoverJewelBoxPiece* coverJewelBoxPiece), (coverJewelBoxPiece)) \
    X(211, onCoverJewelRecolor, Plain, 0, (CoverJewelBoxPiece* coverJewelBoxPiece, const EngineColor* newColor), (coverJewelBoxPiece, newColor)) \
    X(212, onCoverBloopletLevelDestroyed, Plain, 0, (CoverBloopletPiece* coverBlooplet), (coverBlooplet)) \
    X(213, onCoverBloopletLevelGrowth, Plain, 0, (CoverBloopletPiece* coverBlooplet), (coverBlooplet)) \
    X(214, onChipLevelDestroy, Plain, 0, (Chip* chip), (chip)) \
    X(215, onTileGrowBegin, Opens, 216, (EngineCell* cell, Tile* oldTile, Tile* tile), (cell, oldTile, tile)) \
    X(216, onTileGrowEnd, Closes, 215, (EngineCell* cell), (cell)) \
    X(217, onMagnetMoves, Plain, 0, (CoverMagnet* coverMagnet, EngineCell* oldCell, EngineCell* targetCell, const Side* newSide, CoverTrack* track), (coverMagnet, oldCell, targetCell, newSide, track)) \
    X(218, onMagnetsCollect, Plain, 0, (CoverMagnet* magnet1, CoverMagnet* magnet2), (magnet1, magnet2)) \
    X(219, onMagnetBumps, Plain, 0, (CoverMagnet* coverMagnet, EngineCell* targetCell), (coverMagnet, targetCell)) \
    X(220, onMagnetTakesHit, Plain, 0, (CoverMagnet* coverMagnet, HitSource* hitSource), (coverMagnet, hitSource)) \
    X(221, onCoverBookshelfDoorDestroyed, Plain, 0, (CoverBookshelfPiece* coverBookshelf), (coverBookshelf)) \
    X(222, onCoverBookshelfLevelDestroyed, Plain, 0, (CoverBookshelfPiece* coverBookshelf), (coverBookshelf)) \
    X(223, onMissileSpawnsArrow, Plain, 0, (MissileTrigger* missileTrigger, EngineCell* cell, ArrowTrigger* arrow), (missileTrigger, cell, arrow)) \
    X(224, onMissileSpawnsExplosion, Plain, 0, (MissileTrigger* missileTrigger, EngineCell* cell, BombTrigger* bomb), (missileTrigger, cell, bomb)) \
    X(225, onCoverCageLevelDestroyed, Plain, 0, (CoverCagePiece* coverCage), (coverCage)) \
    X(226, onCoverIceCreamBallDestroyed, Plain, 0, (CoverIceCreamPiece* coverIceCream), (coverIceCream)) \
    X(227, onCoverIceCreamDoorDestroyed, Plain, 0, (CoverIceCreamPiece* coverIceCream), (coverIceCream)) \
    X(228, onPreExplode, Plain, 0, (EventExplosion* event), (event)) \
    X(229, onExplode, Plain, 0, (EventExplosion* event, BombTrigger* trigger), (event, trigger)) \
    X(230, onChipCookieLevelDestroy, Plain, 0, (CookieChip* chip), (chip)) \
    X(231, onMagicBoxIncreaseHitCount, Plain, 0, (CoverMagicBox* magicBox), (magicBox)) \
    X(232, onMagicBoxTriggerBegin, Opens, 233, (CoverMagicBox* magicBox), (magicBox)) \
    X(233, onMagicBoxTriggerEnd, Closes, 232, (CoverMagicBox* magicBox), (magicBox)) \
    X(234, onMagicBoxSpawnsTrigger, Plain, 0, (CoverMagicBox* magicBox, MagicBoxTrigger* trigger), (magicBox, trigger)) \
    X(235, onMagicBoxActiveStateChanges, Plain, 0, (CoverMagicBox* magicBox, bool active), (magicBox, active)) \
    X(236, onMagicBoxTriggerHit, Plain, 0, (MagicBoxTrigger* trigger, EngineCell* cell, Chip* oldChip, Chip* newChip), (trigger, cell, oldChip, newChip))
// clang-format on
