// The engine's reports to the field: every slot of the listener table gets an override that
// runs its handler as one boundary (an exception leaving it is reported once through onError
// and the rest of the handler is skipped; the engine goes on). Slots without a handler here
// do nothing yet; UnansweredReports lists them, and a test keeps that list to the reports
// still owed. Also the turn flow, the end of the game and the buy-moves dialog.

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/Value.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/CameraNotification.h"
#include "match3/game/field/camera/CameraReports.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/DestructionReports.h"
#include "match3/game/field/chip/TurnReports.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/cover/CoverReports.h"
#include "match3/game/field/cover/SnakeReports.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/effect/ExplosionReports.h"
#include "match3/game/field/effect/LineArrowReports.h"
#include "match3/game/field/fossil/FossilReports.h"
#include "match3/game/field/growth/GrowthReports.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/mechanics/MechanicsReports.h"
#include "match3/game/field/nest/NestReports.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/speech/GuidanceReports.h"
#include "match3/game/field/trigger/MagicBoxTriggerManager.h"
#include "match3/game/field/turn/TurnFlow.h"
#include "match3/game/field/wave/WaveSpawner.h"

namespace match3 {

namespace {

// Turns the engine's reports into calls on the field and its handler groups. One listener table is
// expanded four times: for empty defaults, for the test of which slots are answered, for the list
// of unanswered names, and for the GameField overrides. A report enters through a generated
// override, passes through report(), and lands in a Reports object built for that one call, which
// acts on the field or forwards to flow_, observer_, a manager or a group behind handlers_. What
// must last from a begin report to its end report therefore lives in the field, chiefly in
// eventContext and chipEvents.
constexpr const char* LogSender = "match3";

// A handler for every slot, doing nothing.
struct ReportDefaults {
    // Accepts whatever a slot passes, by const reference and without copying, so that a default
    // body uses its parameters and gives no unused-parameter warning. A slot without parameters
    // gives an empty pack, and the call is simply ignore().
    template <class... T>
    static void ignore(const T&...) {}

// Both params and args come with their own parentheses, which is why neither is wrapped here. A
// slot with params (int32_t turn) and args (turn) becomes a function taking int32_t turn whose
// body is ignore(turn).
#define GAME_FIELD_IGNORE_REPORT(slot, name, role, partner, params, args) \
    void name params {                                                    \
        ignore args;                                                      \
    }
    // These functions are not virtual. A handler in Reports takes over by hiding the name, which
    // works because the generated override calls through a Reports object and not through
    // ReportDefaults. A handler whose name differs from its slot by one letter still compiles, but
    // the default goes on answering and the slot stays listed in UnansweredReports.
    MATCH3_LISTENER_SLOTS(GAME_FIELD_IGNORE_REPORT)
#undef GAME_FIELD_IGNORE_REPORT
};

}  // namespace

// The handlers: each name hides the default of its slot.
struct GameField::Reports : ReportDefaults {
    // Borrowed from the override that builds this object, which lives for one report only. A data
    // member added beside it would be lost before the next report, so anything to be remembered
    // belongs in the field.
    GameField& f;
    explicit Reports(GameField& field) : f(field) {}

    // The handler is reportError itself, the same call report() makes when another handler fails.
    // That is why report() treats a failure under the name onError apart from the rest.
    void onError(std::string_view what, std::string_view description, const EngineObject* related) {
        f.reportError(what, description, related);
    }

    void onTurnBegins(int32_t turn) { f.flow_->turnBegins(turn); }
    // An ended turn and a reset one leave through the same turnEnds; the flag is true for the turn
    // that ended and false for the one that was reset, so a change in turnEnds touches both paths.
    void onTurnEnds() { f.flow_->turnEnds(true); }
    void onTurnResets() { f.flow_->turnEnds(false); }
    void onMovesLeftChanged(int32_t movesLeft) { f.observer_->onMovesChanged(f, movesLeft); }
    void onShowTutorialDialog(std::string_view symbol, std::string_view text) {
        // A field that is not interactive drops the dialog here, before the observer hears of it.
        if (f.interactive_)
            f.observer_->onShowTutorialDialog(f, symbol, text);
    }
    void onGameOverGoalReached() { f.record.blockUndo(); }
    void onGameOverNoMoreReshuffles() {
        // Undo is blocked before the shoutout is tried, so it stays blocked whether or not one
        // starts, and also if a later step here throws.
        f.record.blockUndo();
        // The engine is told to yield only when startShoutout returns true. If none starts,
        // nothing is put on show by this handler and the engine goes on without a pause asked for
        // here.
        if (f.shoutouts().startShoutout("NoReshuffle"))
            f.requireEngine().yield();
    }
    void onValeSplashBegin(bool needValeSplash) {
        // Submitted for both values of needValeSplash. Only the shoutout below depends on the
        // flag: when it is false the condition stops there, startShoutout is not called and the
        // engine is not told to yield.
        f.raise("vale_splash").submit();
        if (needValeSplash && f.shoutouts().startShoutout("ValeSplash"))
            f.requireEngine().yield();
    }
    void onGameOver() { f.flow_->gameOver(); }
    void onGameOverOutOfMoves() { f.flow_->gameOverOutOfMoves(); }

    void onMoveFieldFrame(FieldFrame* frame) { f.handlers_->camera().moveFieldFrame(frame); }
    // Lock, unlock, move and resize reach the camera handler through one method, cameraReport,
    // each packed into a CameraNotification, so they share a single path there. The frame report
    // above goes by a call of its own.
    void onCameraLock() { f.handlers_->camera().cameraReport(CameraNotification::Lock()); }
    void onCameraUnlock() { f.handlers_->camera().cameraReport(CameraNotification::Unlock()); }
    void onCameraMove(const std::vector<EngineZone*>& zones) {
        f.handlers_->camera().cameraReport(CameraNotification::MoveAlongZones(zones));
    }
    void onCameraResize(int32_t width, int32_t height) {
        f.handlers_->camera().cameraReport(CameraNotification::Resize(width, height));
    }
    // Moves, boosters and pre-level boosts (interaction/MoveReports); the boosts' start and
    // finish move the turn flow.
    void onMoveSubmitted(EngineMove* move) {
        // The handler takes a reference, so the pointer is tested before it is dereferenced. A
        // report without its move is dropped silently, unlike the wave replacements further down,
        // which raise when their cell or border is absent.
        if (move)
            f.handlers_->moves().moveSubmitted(*move);
    }
    void onBoosterApplied(BoosterMove* booster) {
        if (booster)
            f.handlers_->moves().boosterApplied(*booster);
    }
    // The start and the finish of the boosts go to the turn flow, while the three reports between
    // them go to the move handlers, so one boost phase is spread over two objects.
    void onPrelevelBoostersStart() { f.flow_->prelevelBoostersStart(); }
    void onPrelevelBoosterActivateBegin(const PrelevelBoost*) {
        f.handlers_->moves().prelevelBoosterActivateBegins();
    }
    void onPrelevelBoosterChangesChip(const PrelevelBoost* boost, Chip* chip, Chip* newChip) {
        // Only the boost is tested, as it alone is passed by reference. The two chips go on as
        // pointers, so a null among them reaches prelevelBoosterChangesChip as null.
        if (boost)
            f.handlers_->moves().prelevelBoosterChangesChip(*boost, chip, newChip);
    }
    void onPrelevelBoosterActivateEnd(const PrelevelBoost* boost) {
        if (boost)
            f.handlers_->moves().prelevelBoosterActivateEnd(*boost);
    }
    void onPrelevelBoostersFinish() { f.flow_->prelevelBoostersFinish(); }
    void onCharacterBumps(CharacterChip* character, EngineCell* cell) {
        // Both are passed by reference, so the bump is shown only when character and cell are both
        // present; with either one null the report does nothing.
        if (character && cell)
            f.handlers_->moves().characterBumps(*character, *cell);
    }

    void onMessageSay(std::string_view message) { f.handlers_->camera().messageSay(message); }
    void onUIWait(double seconds) { f.handlers_->camera().uiWait(seconds); }

    // Causes: opened by a begin report, closed by its end report.
#define GAME_FIELD_CAUSE(opens, closes, flag)     \
    template <class... A>                         \
    void opens(A&&...) {                          \
        f.eventContext.begin(EventContext::flag); \
    }                                             \
    template <class... A>                         \
    void closes(A&&...) {                         \
        f.eventContext.end();                     \
    }
    // The generated pair are templates taking arguments of whatever type, so they fit their slots'
    // signatures without repeating them. end() takes no flag and cannot say which cause it closes,
    // so begin and end reports have to come in matched pairs: an explosion opened inside an
    // arrow's propagation must be closed before the arrow's own end arrives.
    GAME_FIELD_CAUSE(onExplosionPropagateBegin, onExplosionPropagateEnd, EXPLOSION)
    GAME_FIELD_CAUSE(onArrowPropagateBorderBegin, onArrowPropagateBorderEnd, ARROW)
    GAME_FIELD_CAUSE(onChipFallsIntoExplosionBegin, onChipFallsIntoExplosionEnd,
                     FALL_INTO_EXPLOSION)
    GAME_FIELD_CAUSE(onChipFallsIntoArrowBegin, onChipFallsIntoArrowEnd, FALL_INTO_ARROW)
#undef GAME_FIELD_CAUSE

    // Special chips and board mechanics (mechanics/MechanicsReports).
    void onChipFrogLevelDestroy(FrogChip* chip) {
        // The frog, wafer, egg and cookie reports all come down to chipLevelDestroyed, the same
        // call as the general onChipLevelDestroy. A change to that method therefore reaches five
        // slots.
        f.handlers_->mechanics().chipLevelDestroyed(AsChip(chip));
    }
    void onChipWaferLevelDestroy(WaferChip* chip) {
        f.handlers_->mechanics().chipLevelDestroyed(AsChip(chip));
    }
    void onChipEggLevelDestroy(EngineChipEgg* chip) {
        f.handlers_->mechanics().chipLevelDestroyed(AsChip(chip));
    }
    void onChipCookieLevelDestroy(CookieChip* chip) {
        f.handlers_->mechanics().chipLevelDestroyed(AsChip(chip));
    }
    void onChipLevelDestroy(Chip* chip) {
        f.handlers_->mechanics().chipLevelDestroyed(chip);
    }
    void onChipClamToggle(EngineChipClam* clam, bool opening) {
        f.handlers_->mechanics().chipClamToggle(clam, opening);
    }
    void onChipBirdLevelDestroy(EngineChipBird* bird) {
        // The flag gives the direction of the change: false when a level is destroyed, true when
        // it is restored. Both directions share chipBirdLevel.
        f.handlers_->mechanics().chipBirdLevel(bird, false);
    }
    void onChipBirdLevelRestored(EngineChipBird* bird) {
        f.handlers_->mechanics().chipBirdLevel(bird, true);
    }
    void onChipSnailConvertBegins(SnailChip* chip) {
        // The string is the only thing that tells a snail's conversion from an egg's once inside
        // chipConvertBegins, since the chip arrives there as a plain Chip pointer.
        f.handlers_->mechanics().chipConvertBegins(AsChip(chip), "SnailConvert");
    }
    void onChipEggConvertBegins(EngineChipEgg* chip) {
        f.handlers_->mechanics().chipConvertBegins(AsChip(chip), "EggConvert");
    }
    void onChipContainerSpawnsChip(EngineCell* cell, Chip* chip) {
        f.handlers_->mechanics().containerSpawnsChip(cell, chip);
    }
    void onChipContainerSpawnsCover(EngineCell* cell, Cover* oldCover, Cover* cover) {
        f.handlers_->mechanics().containerSpawnsCover(cell, oldCover, cover);
    }
    void onChipContainerSpawnsTile(EngineCell* cell, Tile* oldTile, Tile* tile) {
        f.handlers_->mechanics().containerSpawnsTile(cell, oldTile, tile);
    }
    void onBeltMovesChip(EngineCell* from, EngineCell* to, Chip* chip, PortalNodeLink* link) {
        f.handlers_->mechanics().beltMovesChip(from, to, chip, link);
    }
    void onBeltMoveEnd() {
        f.handlers_->mechanics().beltMoveEnd();
    }
    void onGumCoverGrowBegin(EngineCell* cell, Cover* cover) {
        f.handlers_->mechanics().gumCoverGrowBegin(cell, cover);
    }
    void onGumCoverGrowEnd(EngineCell* cell) {
        // Gum on a cover and gum on a tile begin through different methods but end through this
        // same one. gumGrowEnd gets only the cell, so it is not told by its arguments which of the
        // two has finished.
        f.handlers_->mechanics().gumGrowEnd(cell);
    }
    void onGumTileGrowBegin(EngineCell* cell, Tile* tile) {
        f.handlers_->mechanics().gumTileGrowBegin(cell, tile);
    }
    void onGumTileGrowEnd(EngineCell* cell) {
        f.handlers_->mechanics().gumGrowEnd(cell);
    }
    void onTileGrowBegin(EngineCell* cell, Tile* oldTile, Tile* tile) {
        f.handlers_->mechanics().tileGrowBegin(cell, oldTile, tile);
    }
    void onDigMarkerUpdated(DigMarker* marker) {
        f.handlers_->mechanics().digMarkerUpdated(marker);
    }
    void onDigMarkerAdvanced(DigMarker* marker) {
        f.handlers_->mechanics().digMarkerAdvanced(marker);
    }
    void onFizzPurpleExplodes(CoverBound* cover) {
        f.handlers_->mechanics().fizzExplodes(cover, "FizzPurpleExplodes");
    }
    void onFizzBlueExplodes(CoverBound* cover) {
        f.handlers_->mechanics().fizzExplodes(cover, "FizzBlueExplodes");
    }
    void onPreExplode(EventExplosion* event) {
        f.handlers_->mechanics().preExplode(event);
    }
    void onMissileSpawnsArrow(MissileTrigger*, EngineCell*, ArrowTrigger* arrow) {
        // Arrows from missiles, chips, the cross booster and snakes enter through this one
        // spawnArrow. The source and its cell are left out of the call, so the line arrows have
        // only the trigger itself to work from.
        f.handlers_->lineArrows().spawnArrow(arrow);
    }
    template <class Kind>
    static Chip* AsChip(Kind* chip) {
        // The conversion from a chip's own class to Chip happens in this return. It needs the
        // complete class, not a forward declaration, which is a reason for the chip headers
        // included above. A null pointer stays null through the conversion, so the callee still
        // has to expect one.
        return chip;
    }

    // Swaps, combines, falls, generation and bonus spawns (chip/TurnReports).
    void onChipsSwap(EngineCell* fromCell, EngineCell* toCell, Chip* fromChip, Chip* toChip,
                     const SwapEvent* event) {
        f.handlers_->turns().chipsSwap(fromCell, toCell, fromChip, toChip, event);
    }
    void onChipsCombineBegin(EngineCell*, EngineCell*, Chip* fromChip, Chip* toChip,
                             const Combo* combo, bool) {
        f.handlers_->turns().chipsCombineBegin(fromChip, toChip, combo);
    }
    void onChipsCombineEnd() {
        // onChipsCombineBegin opens no cause in its own body; it only calls chipsCombineBegin.
        // This end therefore relies on that call having opened one, and the two have to be changed
        // together.
        f.eventContext.end();
    }
    void onChipsCombineFuseTarget(Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell,
                                  EngineCell* toCell, bool needSwap) {
        // The first argument tells the two fuse reports apart: true for fusing at the target,
        // false for fusing between the cells. The rest is passed on unchanged and in the same
        // order by both.
        f.handlers_->turns().chipsCombineFuse(true, primaryChip, secondaryChip, fromCell, toCell,
                                              needSwap);
    }
    void onChipsCombineFuseBetween(Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell,
                                   EngineCell* toCell, bool needSwap) {
        f.handlers_->turns().chipsCombineFuse(false, primaryChip, secondaryChip, fromCell, toCell,
                                              needSwap);
    }
    // The chip that moves is the primary one when it has to swap, else the secondary one.
    void onChipsCombineSwap(Chip* primaryChip, Chip* secondaryChip, EngineCell* fromCell,
                            EngineCell* toCell, bool needSwap) {
        // Only the chips change places; fromCell and toCell keep their order. With needSwap true,
        // chipsSwap gets the primary as the chip of fromCell and the secondary as the chip of
        // toCell; with false it gets them the other way round. Both branches pass SwapMove, so the
        // combine is handled as a swap made by a move.
        if (needSwap)
            f.handlers_->turns().chipsSwap(fromCell, toCell, primaryChip, secondaryChip,
                                           &SwapEvent::SwapMove);
        else
            f.handlers_->turns().chipsSwap(fromCell, toCell, secondaryChip, primaryChip,
                                           &SwapEvent::SwapMove);
    }
    void onChipFalls(Chip* chip, CellEdge* edge) {
        f.handlers_->turns().chipFalls(chip, edge);
    }
    void onChipGenerated(Chip* chip, CellEdge* edge) {
        f.handlers_->turns().chipGeneratedOnEdge(chip, edge);
    }
    void onChipFallEnds(Chip* chip) {
        f.handlers_->turns().chipFallEnds(chip);
    }
    void onChipDecays(Chip* chip) {
        // A decaying chip goes to the destruction handlers, although its neighbours here, the fall
        // and move reports, go to the turn handlers.
        f.handlers_->destruction().chipDecays(chip);
    }
    void onChipMoved(Chip* chip, EngineCell*, EngineCell* targetCell) {
        // The cell the chip came from is not passed on, so chipMoved works from the chip and its
        // target alone.
        f.handlers_->turns().chipMoved(chip, targetCell);
    }
    void onSubchipFalls(Subchip* subchip, SubchipEdge* edge) {
        f.handlers_->turns().subchipFalls(subchip, edge);
    }
    void onSpawnBonus(BonusElement* bonus) {
        f.handlers_->turns().spawnBonus(bonus);
    }

    // Destruction, recolouring and morphs (chip/DestructionReports).
    void onChipDestroyed(Chip* chip, const ChipDestroyReason* reason) {
        f.handlers_->destruction().chipDestroyed(chip, reason);
    }
    void onChipRecolored(Chip* chip, const EngineColor* color) {
        // A recoloured chip and a bomb changing its colour share chipRecolored. The last argument
        // separates them: true here, false for the bomb.
        f.handlers_->destruction().chipRecolored(chip, color, true);
    }
    void onChipBombChangesColor(BombChip* bombChip, const EngineColor* color) {
        f.handlers_->destruction().chipRecolored(bombChip, color, false);
    }
    void onChipMorphs(Chip* oldChip, Chip* newChip) {
        f.handlers_->destruction().chipMorphs(oldChip, newChip);
    }
    void onChipInstantlyDecaysForBonus(Chip* chip) {
        f.handlers_->destruction().chipInstantlyDecaysForBonus(chip);
    }
    void onChipSupercharged(Chip* chip, int32_t, const ActivationEvent* reason) {
        f.handlers_->destruction().chipSupercharged(chip, reason);
    }
    void onChipSuperchargeHitBegin(Chip* chip) {
        // The matching end report, onChipSuperchargeHitEnd, is answered with an empty body below.
        // Whatever is started from here has to finish by itself and must not wait for that report.
        f.handlers_->destruction().chipSuperchargeHitBegin(chip);
    }

    // Covers, plates and tiles (cover/CoverReports); reshuffles, flows and growth
    // (growth/GrowthReports).
    void onCoverBoundLevelDestroyed(CoverBound* cover) {
        f.handlers_->covers().coverBoundLevelDestroyed(cover);
    }
    void onButterflyLevelDestroyed(CoverButterfly* cover) {
        f.handlers_->covers().butterflyLevelDestroyed(cover);
    }
    void onCoverDestroyed(Cover* cover, int32_t) {
        f.handlers_->covers().coverDestroyed(cover);
    }
    // Cages, bushes, coloured stones, chests, banks and magic boxes.
    void onCoverLevelDestroyed(Cover* cover) {
        f.handlers_->covers().coverLevelDestroyed(cover);
    }
    void onCoverCageLevelDestroyed(CoverCagePiece* cage) {
        f.handlers_->covers().cageLevelDestroyed(cage);
    }
    void onCoverChestHit(CoverChest* chest) {
        f.handlers_->covers().chestHit(chest);
    }
    void onCoverBankEats(CoverBank* bank, CoverChest* chest, int32_t consumeTime) {
        f.handlers_->covers().bankEats(bank, chest, consumeTime);
    }
    void onCoverBankLevelDecreases(CoverBank* bank) {
        f.handlers_->covers().bankLevelDecreases(bank);
    }
    void onMagicBoxIncreaseHitCount(CoverMagicBox* box) {
        f.handlers_->covers().magicBoxHitCounted(box);
    }
    void onMagicBoxTriggerEnd(CoverMagicBox* box) {
        f.handlers_->covers().magicBoxVolleyEnded(box);
    }
    void onMagicBoxActiveStateChanges(CoverMagicBox* box, bool active) {
        f.handlers_->covers().magicBoxActiveChanged(box, active);
    }
    // The shots are announced one by one; the volley's start shows nothing of its own.
    void onMagicBoxTriggerBegin(CoverMagicBox*) {}
    void onMagicBoxSpawnsTrigger(CoverMagicBox* box, MagicBoxTrigger* trigger) {
        // Triggers go straight to the field's magicBoxManager, while the box's own hits, volley
        // end and active state go to the cover handlers. A trigger met again in
        // onMagicBoxTriggerHit is thus handled by the same manager that was given it here.
        f.magicBoxManager.spawnTrigger(box, trigger);
    }
    void onMagicBoxTriggerHit(MagicBoxTrigger* trigger, EngineCell* cell, Chip* oldChip,
                              Chip* newChip) {
        f.magicBoxManager.onTriggerHit(trigger, cell, oldChip, newChip);
    }
    void onCoverDecays(Cover* cover) {
        f.handlers_->covers().coverDecays(cover);
    }
    void onPlateLevelDestroyed(Plate* plate) {
        f.handlers_->covers().plateLevelDestroyed(plate);
    }
    void onPlateDestroyed(Plate* plate) {
        f.handlers_->covers().plateDestroyed(plate);
    }
    void onPlateRemoved(Plate* plate) {
        f.handlers_->covers().plateRemoved(plate);
    }
    void onTileLevelDestroyed(EngineCell* cell, Tile* tile) {
        f.handlers_->covers().tileLevelDestroyed(cell, tile);
    }
    void onTileDestroyed(Tile* tile) {
        f.handlers_->covers().tileDestroyed(tile);
    }
    // Collectors: jewel boxes, boomberry blocks, blooplet boxes, ducks, ice creams and
    // bookshelves (cover/CoverReports).
    void onCoverJewelLevelDestroyed(CoverJewelBoxPiece* piece) {
        f.handlers_->covers().jewelLevelDestroyed(piece);
    }
    void onCoverBoomberryLevelDestroyed(CoverBoomberryPiece* piece) {
        f.handlers_->covers().boomberryLevelDestroyed(piece);
    }
    void onBoomberryLastBerryActivated(CoverBoomberryPiece* piece) {
        f.handlers_->covers().boomberryLastBerryActivated(piece);
    }
    // The block's own explosion shows it; the engine's bomb adds nothing on the board.
    void onBoomberryExplosion(CoverBoomberryPiece*, BombTrigger*) {}
    void onCoverBoomberryBeginExploding(CoverBoomberryPiece* piece) {
        f.handlers_->covers().boomberryBeginsExploding(piece);
    }
    void onCoverBloopletLevelDestroyed(CoverBloopletPiece* piece) {
        f.handlers_->covers().bloopletLevelDestroyed(piece);
    }
    void onCoverBloopletLevelGrowth(CoverBloopletPiece* piece) {
        f.handlers_->covers().bloopletGrows(piece);
    }
    void onCoverDucksLevelDestroyed(CoverDucksPiece* piece) {
        f.handlers_->covers().ducksLevelDestroyed(piece);
    }
    void onCoverIceCreamDoorDestroyed(CoverIceCreamPiece* piece) {
        f.handlers_->covers().iceCreamDoorDestroyed(piece);
    }
    void onCoverIceCreamBallDestroyed(CoverIceCreamPiece* piece) {
        f.handlers_->covers().iceCreamBallDestroyed(piece);
    }
    void onCoverBookshelfDoorDestroyed(CoverBookshelfPiece* piece) {
        f.handlers_->covers().bookshelfDoorDestroyed(piece);
    }
    void onCoverBookshelfLevelDestroyed(CoverBookshelfPiece* piece) {
        f.handlers_->covers().bookshelfLevelDestroyed(piece);
    }
    void onCoverJewelRecolor(CoverJewelBoxPiece* piece, const EngineColor* newColor) {
        f.handlers_->covers().jewelBoxRecolored(piece, newColor);
    }
    void onRoadTileRepaired(RoadTile* road) {
        f.handlers_->covers().roadTileRepaired(road);
    }
    void onRoadTileRepairStarted(RoadTile* road, TileEngineGold* gold, int32_t) {
        // The third value of the report, an int32_t, is dropped here, so the repair's start is
        // shown from the road and the gold tile alone.
        f.handlers_->covers().roadTileRepairStarted(road, gold);
    }
    void onReshuffleBegin(int32_t number) {
        f.handlers_->growth().reshuffleBegin(number);
    }
    void onReshuffleActions(const std::vector<ReshuffleAction*>& actions) {
        f.handlers_->growth().reshuffleActions(actions);
    }
    void onJamFlows(EngineCell* cell, TileEngineJam* jam, bool isReciever) {
        f.handlers_->growth().jamFlows(cell, jam, isReciever);
    }
    void onEnergycubeSpreads(EngineCell* cell, SubchipEnergycube* subchip, bool isReciever) {
        f.handlers_->growth().energycubeSpreads(cell, subchip, isReciever);
    }
    void onChocolateGrowBegin(EngineCell* cell, Cover* cover) {
        f.handlers_->growth().chocolateGrowBegin(cell, cover);
    }
    void onChocolateGrowEnd(EngineCell*) {
        // Chocolate and hot lava, whose growth begins with a Cover, end with true; grass, whose
        // growth begins with a tile, ends with false. Since the cell is not passed on, this flag
        // is all growEnd learns of what grew. A new growing kind has to pick the value that fits
        // its begin report.
        f.handlers_->growth().growEnd(true);
    }
    void onHotlavaGrowBegin(EngineCell* cell, Cover* cover) {
        f.handlers_->growth().hotlavaGrowBegin(cell, cover);
    }
    void onHotlavaGrowEnd(EngineCell*) {
        f.handlers_->growth().growEnd(true);
    }
    void onGrassGrowBegin(EngineCell* cell, TileEngineGrass* tile) {
        f.handlers_->growth().grassGrowBegin(cell, tile);
    }
    void onGrassGrowEnd(EngineCell*) {
        f.handlers_->growth().growEnd(false);
    }

    void onMatchGroupActivateBegin(MatchGroup*) {
        // Opened before the match's hits are reported, so that reports arriving until
        // onMatchGroupActivateEnd find MATCH as a cause.
        f.eventContext.begin(EventContext::MATCH);
    }
    // The match's own effect runs while its cause is still open.
    void onMatchGroupActivateEnd() {
        f.runFX("Match");
        f.eventContext.end();
    }
    void onChipTriggersEventBegin(Chip* chip, const ChipEvent* event) {
        // The event is pushed and its cause opened before the reaction runs, so chipEventReaction
        // already finds both in place. Events can nest: if chip A sets off chip B inside its own
        // event, B is pushed second and popped first, which leaves A's event on top again until
        // A's own end report.
        f.chipEvents.push(chip, event);
        f.eventContext.begin(EventContext::CHIP_EVENT);
        f.handlers_->explosions().chipEventReaction(chip, event);
    }
    void onChipTriggersEventEnd() {
        // Undoes the two steps of onChipTriggersEventBegin. Neither call takes an argument, so
        // each removes whatever was added last; leaving out one of them would hand the finished
        // event or its cause to later reports.
        f.chipEvents.pop();
        f.eventContext.end();
    }

    // Score pickups (pickup/PickupReports).
    void onScoreChanged(const EngineObject* source, const EngineObject* extra,
                        const GoalEventType* reason, int32_t count) {
        f.handlers_->pickups().scoreChanged(source, extra, reason, count);
    }
    void onDrillScore(CoverDrillCore* core, GoalEvent* goal, int32_t consumed) {
        f.handlers_->pickups().drillScore(core, goal, consumed);
    }
    void onPadlockScore(PadlockTask* task, GoalEvent* goal, int32_t count) {
        // A padlock's score goes to the pickups, while the growth of its task and its unlocking,
        // removal, active and covered states go to the padlock renderer. One scoring moment may
        // therefore reach two objects through two separate reports.
        f.handlers_->pickups().padlockScore(task, goal, count);
    }
    void onPadlockTaskIncrease(PadlockTask* task, int32_t score) {
        f.padlocks.onPadlockTaskIncrease(task, score);
    }
    void onPadlockUnlocks(EnginePadlock* padlock) {
        f.padlocks.onPadlockUnlocks(padlock);
    }
    void onPadlockRemoved(EnginePadlock* padlock) {
        f.padlocks.onPadlockRemoved(padlock);
    }
    void onPadlockActive(EnginePadlock* padlock, bool value) {
        f.padlocks.onPadlockActive(padlock, value);
    }
    void onPadlockCovered(EnginePadlock* padlock, bool value) {
        f.padlocks.onPadlockCovered(padlock, value);
    }
    // Drills (cover/CoverReports).
    void onDrillActivates(CoverDrillCore* core) {
        f.handlers_->covers().drillActivates(core);
    }
    void onDrillRegistrationChanged(CoverDrillCore* core, bool registered) {
        f.handlers_->covers().drillRegistrationChanged(core, registered);
    }

    // Explosions, arrows, singularities, super-chip effects, activation and liquid bubbles
    // (effect/ExplosionReports).
    void onSuperchipOmniExplodes(EngineCell* cell) {
        // The name passed here selects the effect for superchipBurst. The super bomb has a method
        // of its own and needs no name.
        f.handlers_->explosions().superchipBurst(cell, "SuperchipOmniExplode");
    }
    void onSuperchipBombExplodes(EngineCell* cell) {
        f.handlers_->explosions().superchipBombExplodes(cell);
    }
    void onSuperchipOmniSpawnsExplosion(EngineCell* cell, BombTrigger*) {
        f.handlers_->explosions().superchipOmniSpawnsExplosion(cell);
    }
    void onSuperchipTintSpawnsSingularity(EngineCell* cell, SingularityTrigger* singularity) {
        f.handlers_->explosions().superchipTintSpawnsSingularity(cell, singularity);
    }
    void onSuperchipLineExplodes(BonusElement*) {
        f.handlers_->explosions().superchipLineExplodes();
    }
    void onChipSpawnsArrow(Chip*, EngineCell*, ArrowTrigger* arrow) {
        f.handlers_->lineArrows().spawnArrow(arrow);
    }
    void onBoosterCrossSpawnsArrow(EngineCell*, ArrowTrigger* arrow) {
        f.handlers_->lineArrows().spawnArrow(arrow);
    }
    void onArrowPropagateBegin(ArrowTrigger*, EngineCell* cell) {
        f.handlers_->lineArrows().arrowPropagates(cell);
    }
    void onArrowPropagateEnd() {
        // Pairs with onArrowPropagateBegin, which calls only arrowPropagates. As with the combine,
        // the cause closed here has to be opened by that call, and not by the handler above. The
        // border reports are different: both their halves are generated together by
        // GAME_FIELD_CAUSE.
        f.eventContext.end();
    }
    void onArrowDisarmed(ArrowTrigger* arrow) {
        f.handlers_->lineArrows().disarmArrow(arrow);
    }
    void onArrowDecays(ArrowTrigger* arrow) {
        f.handlers_->lineArrows().despawnArrow(arrow);
    }
    void onChipSpawnsSingularity(Chip* chip, EngineCell* cell, SingularityTrigger* singularity) {
        f.handlers_->explosions().chipSpawnsSingularity(chip, cell, singularity);
    }
    void onSignularityActsOnChipBegin(SingularityTrigger* singularity,
                                      SingularityActionInstance* action, Chip* chip) {
        // The cause is opened first so that what singularityActs does to the chip already counts
        // as the singularity's work. It stays open after this handler returns, until
        // onSingularityActsOnChipEnd.
        f.eventContext.begin(EventContext::SINGULARITY);
        f.handlers_->explosions().singularityActs(singularity, action, chip);
    }
    void onSingularityActsOnChipEnd() {
        f.eventContext.end();
    }
    void onSingularityDecays(SingularityTrigger* singularity) {
        f.handlers_->explosions().singularityDecays(singularity);
    }
    void onChipActivated(Chip* chip, const ActivationEvent* reason) {
        f.handlers_->explosions().chipActivated(chip, reason);
    }
    void onChipProcs(Chip* chip) {
        f.handlers_->explosions().chipProcs(chip);
    }
    void onBubbleIncreasesLiquid(Chip* chip) {
        f.handlers_->explosions().bubbleIncreasesLiquid(chip);
    }
    // The liquid layers (liquid/LiquidLayers).
    void onLiquidIncreased(int32_t liquidID, int32_t curLevel, int32_t nextLevel) {
        f.handlers_->liquids().liquidIncreased(liquidID, curLevel, nextLevel);
    }

    // Missiles (effect/ExplosionReports).
    void onMissileCreated(MissileTrigger* trigger, int32_t, int32_t) {
        f.handlers_->explosions().missileCreated(trigger);
    }
    // Waves and special generation: the wave spawner sweeps the replacements across the
    // board; the cells whose look depends on a replaced cover, tile, plate or fossil are
    // queued first.
    void onWaveGenerationBegin(const Wave* wave) {
        f.waveSpawner.begin(wave);
    }
    void onWaveGenerationEnd() {
        // Waves and special generators begin through different methods but both finish through
        // end(), so the spawner has to know by itself which of the two it is closing.
        f.waveSpawner.end();
    }
    void onSpecialGeneratorGenerationBegin(SpecialGeneratorState* state) {
        f.waveSpawner.beginSpecialGen(state);
    }
    void onSpecialGeneratorGenerationEnd() {
        f.waveSpawner.end();
    }
    void onWaveReplacedChip(EngineCell* cell, Chip* oldChip, Chip* newChip, bool withEffect) {
        // Chips and subchips go directly to the spawner, with no cell update queued, unlike the
        // covers, tiles, plates and fossils below. RequireCell runs while the arguments are
        // evaluated, so a null cell raises before the spawner is entered.
        f.waveSpawner.onWaveReplacedChip(RequireCell(cell), oldChip, newChip, withEffect);
    }
    void onWaveReplacedSubchip(EngineCell* cell, Subchip* oldSubchip, Subchip* newSubchip,
                               bool withEffect) {
        f.waveSpawner.onWaveReplacedSubchip(RequireCell(cell), oldSubchip, newSubchip, withEffect);
    }
    void onWaveReplacedCover(EngineCell* cell, Cover* oldCover, Cover* newCover, bool withEffect) {
        // The cell is tested here, and the plain *cell in the next statement depends on that: if
        // this line were removed or moved below, a null cell would be dereferenced instead of
        // raising.
        f.cells().updateCell(RequireCell(cell));
        f.waveSpawner.onWaveReplacedCover(*cell, oldCover, newCover, withEffect);
    }
    void onWaveReplacedTile(EngineCell* cell, Tile* oldTile, Tile* newTile, bool withEffect) {
        f.cells().updateCell(RequireCell(cell));
        f.waveSpawner.onWaveReplacedTile(*cell, oldTile, newTile, withEffect);
    }
    void onWaveReplacedPlate(EngineBorder* border, Plate* oldPlate, Plate* newPlate,
                             bool withEffect) {
        // The border takes the part the cell has in the other replacements, so it gets the same
        // test. It comes before updateBorder, so nothing has been queued when the error is raised.
        if (!border)
            throw kestrel::Error("a wave's plate replacement reported without its border");
        f.cells().updateBorder(*border);
        f.waveSpawner.onWaveReplacedPlate(*border, oldPlate, newPlate, withEffect);
    }
    void onWaveReplacedFossil(Fossil* oldFossil, Fossil* newFossil, bool withEffect) {
        // The old and the new fossil are queued separately, since the cells one of them covers
        // need not be the cells of the other. Queuing only the new one could leave cells around
        // the old one with a look that no longer fits.
        f.cells().updateFossilArea(oldFossil);
        f.cells().updateFossilArea(newFossil);
        f.waveSpawner.onWaveReplacedFossil(oldFossil, newFossil, withEffect);
    }
    void onWaveReplacedPadlock(EnginePadlock* oldPadlock, EnginePadlock* newPadlock) {
        f.waveSpawner.onWaveReplacedPadlock(oldPadlock, newPadlock);
    }
    static EngineCell& RequireCell(EngineCell* cell) {
        // A wave that reports no cell raises and is not skipped, so the replacement shows up as an
        // error and does not quietly leave the board differing from the engine.
        if (!cell)
            throw kestrel::Error("a wave's replacement reported without its cell");
        return *cell;
    }

    // Tasks (pickup/PickupReports), fossils (fossil/FossilReports), food (chip/TurnReports),
    // hits and decor.
    void onTaskScoreBegin(GoalTask* task, const EngineObject*, const GoalEventType*) {
        // The source and the reason of the score are dropped; the begin and end reports hand the
        // pickups only the task.
        f.handlers_->pickups().taskScoreBegins(task);
    }
    void onTaskScoreEnd(GoalTask* task, const EngineObject*, const GoalEventType*) {
        f.handlers_->pickups().taskScoreEnds(task);
    }
    void onTaskTargetChanged(GoalTask* task) {
        f.handlers_->pickups().taskTargetChanged(task);
    }
    void onTaskCompletableChanged(GoalTask* task) {
        f.handlers_->pickups().taskCompletableChanged(task);
    }
    void onTaskAdded(GoalTask* task) {
        f.handlers_->pickups().taskAdded(task);
    }
    void onTaskRemoved(GoalTask* task) {
        f.handlers_->pickups().taskRemoved(task);
    }
    void onBeginFossilExtraction(Fossil*) {
        f.handlers_->fossils().fossilExtractionBegins();
    }
    void onFossilCollected(Fossil* fossil) {
        if (fossil)
            f.handlers_->fossils().fossilCollected(*fossil);
    }
    void onEndFossilExtraction(Fossil* fossil) {
        // With a fossil, fossilExtractionEnds takes over the whole closing. Without one there is
        // nothing to pass by reference, but the cause of the extraction must still not stay open,
        // so the other branch ends it directly. Dropping that branch would let later reports run
        // under a cause that is over.
        if (fossil)
            f.handlers_->fossils().fossilExtractionEnds(*fossil);
        else
            f.eventContext.end();
    }
    void onCharacterEats(CharacterChip* character, FoodChip* food, int32_t consumeTime) {
        if (character && food)
            f.handlers_->turns().characterEats(*character, *food, consumeTime);
    }
    void onApplyChipHitBegin(Chip* chip, HitQueue*) {
        // The hit queue is not forwarded, so applyHitBegins and applyHitEnds know a hit by its
        // chip alone.
        f.handlers_->destruction().applyHitBegins(chip);
    }
    void onApplyChipHitEnd(Chip* chip, HitQueue*) {
        f.handlers_->destruction().applyHitEnds(chip);
    }
    void onChipFoodLevelDestroy(FoodChip* food) {
        f.handlers_->turns().foodLevelDestroyed(food);
    }
    void onExplosionHitsCell(EngineCell* cell, const ExplosionPattern*) {
        f.handlers_->explosions().explosionHitsCell(cell);
    }
    void onDecorAdded(Decor* decor) {
        if (decor)
            f.decorSet.add(*decor);
        // Runs after the set has taken the new decor, so the traps are worked out from the set as
        // it now stands. It also runs when decor is null: the set is then unchanged, but the traps
        // are still brought up to date.
        f.decorSet.updateTraps();
    }
    void onDecorRemoved(Decor* decor) {
        if (decor)
            f.decorSet.remove(*decor);
        f.decorSet.updateTraps();
    }
    // Sausage chains and magnets on tracks (cover/SnakeReports).
    void onCoverSausageHit(CoverSausage*, const std::vector<CoverSausage*>& chain,
                           HitSource* hitSource) {
        // The sausage that was hit is left out; the handler gets the chain and the source of the
        // hit. The chain is a reference to the report's own vector, so it must be copied if it is
        // needed after the handler returns.
        f.handlers_->snakes().sausageHit(chain, hitSource);
    }
    void onCoverDogEatsSausageChain(CoverDog* dog, const std::vector<CoverSausage*>& chain,
                                    bool isFirst, int32_t feedTime) {
        f.handlers_->snakes().dogEatsSausageChain(dog, chain, isFirst, feedTime);
    }
    void onMagnetMoves(CoverMagnet* magnet, EngineCell* oldCell, EngineCell* targetCell,
                       const Side* newSide, CoverTrack* track) {
        f.handlers_->snakes().magnetMoves(magnet, oldCell, targetCell, newSide, track);
    }
    void onMagnetsCollect(CoverMagnet* magnet1, CoverMagnet* magnet2) {
        f.handlers_->snakes().magnetsCollect(magnet1, magnet2);
    }
    void onMagnetBumps(CoverMagnet* magnet, EngineCell* targetCell) {
        f.handlers_->snakes().magnetBumps(magnet, targetCell);
    }
    void onMagnetTakesHit(CoverMagnet* magnet, HitSource* hitSource) {
        f.handlers_->snakes().magnetTakesHit(magnet, hitSource);
    }
    // The level script's speech, highlights and hint arrow (speech/GuidanceReports).
    void onSpeech(const SpeechType* type, SpeechInfo* info) {
        f.handlers_->guidance().levelSpeech(type, info);
    }
    void onSpeechClear() {
        f.handlers_->guidance().speechCleared();
    }
    void onHighlight(bool active, FieldRegion* region) {
        f.handlers_->guidance().levelHighlight(active, region);
    }
    void onShowHintArrow(EngineZone* zone, double angle) {
        f.handlers_->guidance().showHintArrow(zone, angle);
    }
    // Nests and cats baskets (nest/NestReports).
    void onCoverCatsBusketCatsDestroyedBegin(CoverCatsBusket* cover,
                                             const std::vector<int32_t>& hitCats) {
        // Three reports make up one removal: the begin brings the list of cats, then a visit names
        // a single position, then the end closes it. The end report brings a list too, but it is
        // not passed on, so catsDestroyedEnd has to manage with the cover and what the earlier
        // calls kept.
        f.handlers_->nests().catsDestroyedBegin(cover, hitCats);
    }
    void onCoverCatsBusketCatDestroyedVisit(CoverCatsBusket* cover, int32_t position) {
        f.handlers_->nests().catDestroyedVisit(cover, position);
    }
    void onCoverCatsBusketCatsDestroyedEnd(CoverCatsBusket* cover, const std::vector<int32_t>&) {
        f.handlers_->nests().catsDestroyedEnd(cover);
    }
    void onCoverCatsBusketShake(CoverCatsBusket* cover) {
        f.handlers_->nests().basketShakes(cover);
    }
    void onCoverNestLevelDestroyed(CoverNestPiece* piece) {
        f.handlers_->nests().nestLevelDestroyed(piece);
    }
    void onCoverNestLevelRestored(CoverNestPiece* piece) {
        f.handlers_->nests().nestLevelRestored(piece);
    }
    // Gardens (cover/CoverReports).
    void onCoverGardenFlowerCollected(CoverGarden* garden) {
        f.handlers_->covers().gardenFlowerCollected(garden);
    }
    void onCoverGardenShake(CoverGarden* garden) {
        f.handlers_->covers().gardenShakes(garden);
    }
    void onGardenCollected(const std::vector<CoverGarden*>& gardens) {
        f.handlers_->covers().gardensCollected(gardens);
    }

    // Snakes and aquariums (cover/SnakeReports).
    void onSnakeActivated(Snake* snake) {
        f.handlers_->snakes().snakeActivated(snake);
    }
    void onSnakeLightsUp(CoverSnakePiece* piece, Snake* snake) {
        f.handlers_->snakes().snakeLightsUp(piece, snake);
    }
    void onSnakeSpawnsArrow(CoverSnakePiece*, EngineCell*, ArrowTrigger* arrow) {
        // A snake's arrow joins the common arrow path; the piece and the cell are not needed
        // there. The snake's own look is handled by the other reports of this group.
        f.handlers_->lineArrows().spawnArrow(arrow);
    }
    void onSnakeHit(CoverSnakePiece* piece, Snake* snake, HitSource* hitSource) {
        f.handlers_->snakes().snakeHit(piece, snake, hitSource);
    }
    void onSnakeExplodes(CoverSnakePiece* piece, Snake* snake) {
        f.handlers_->snakes().snakeExplodes(piece, snake);
    }
    void onAquariumHitBegin(CoverBound* cover) {
        f.handlers_->snakes().aquariumHitBegin(cover);
    }
    void onAquariumHitEnd(CoverBound* cover) {
        f.handlers_->snakes().aquariumHitEnd(cover);
    }
    void onMissileLaunched(MissileTrigger* trigger) {
        f.handlers_->explosions().missileLaunched(trigger);
    }
    void onMissileHitBegin(MissileTrigger* trigger, EngineCell* target) {
        // onMissileHitEnd is empty below, so a cause or effect begun in missileHitBegins cannot
        // count on that report to close it.
        f.handlers_->explosions().missileHitBegins(trigger, target);
    }

    // Reports the board shows nothing for: the moments are drawn from other reports (the hit,
    // the destruction, the fall, the turn) or belong to the engine alone.
    void onTimestamp(int32_t) {}
    void onMatchGroupCreated(MatchGroup*) {}
    void onMatchGroupCellAdded(MatchGroup*, EngineCell*) {}
    void onMatchGroupHitTimeUpdated(MatchGroup*, int32_t) {}
    void onMatchGroupsMerge(MatchGroup*, MatchGroup*) {}
    void onExplosionDecays(BombTrigger*) {}
    void onChipSpawnsExplosion(Chip*, EngineCell*, BombTrigger*) {}
    void onCoverSpawnExplosion(Cover*, EngineCell*, BombTrigger*) {}
    void onExplode(EventExplosion*, BombTrigger*) {}
    void onMissileSpawnsExplosion(MissileTrigger*, EngineCell*, BombTrigger*) {}
    void onSuperchipBombSpawnsExplosion(EngineCell*, BombTrigger*) {}
    void onSuperchipTintExplodes(EngineCell*) {}
    void onSingularityCapturesChip(SingularityTrigger*, SingularityActionInstance*, Chip*) {}
    void onSingularityReleasesChip(SingularityTrigger*, Chip*, int32_t) {}
    void onChipSuperchargeHitEnd() {}
    void onMissileHitEnd() {}
    void onUIActionAdded(UIAction*) {}
    void onUIActionRemoved(UIAction*) {}
    void onSubchipFallEnds(Subchip*) {}
    void onCoverMovedWithChip(Chip*, Cover*, EngineCell*, EngineCell*) {}
    // Only the end of a belt's move is acted on, through beltMoveEnd; the single steps come
    // through onBeltMovesChip. A tile's growth is the reverse: its begin is handled and its end is
    // empty.
    void onBeltMoveBegin() {}
    void onTileGrowEnd(EngineCell*) {}
};

namespace {

// Left without a definition on purpose of the match below: only a non-const member function finds
// a usable form. A handler declared static or const would have an address of another type and stop
// the build here, not be miscounted.
template <class Member>
struct DeclaringClass;
// Picks the class out of a member pointer's type. For an inherited function that class is the base
// that declares it, even when the address is written through the derived class:
// &Reports::onTurnBegins gives Reports, but a name found only in ReportDefaults gives
// ReportDefaults.
template <class Class, class Result, class... Parameters>
struct DeclaringClass<Result (Class::*)(Parameters...)> {
    using type = Class;
};

// A slot is answered when the handlers declare it themselves: the name then either is a
// plain member of their own class or (a template, or overloads) has no single address.
#define GAME_FIELD_ANSWERS(slot, name, role, partner, params, args)                          \
    template <class Handlers>                                                                \
    constexpr bool Answers_##name() {                                                        \
        if constexpr (requires { &Handlers::name; })                                         \
            return !std::is_same_v<typename DeclaringClass<decltype(&Handlers::name)>::type, \
                                   ReportDefaults>;                                          \
        else                                                                                 \
            return true;                                                                     \
    }
// Makes one Answers_ function per slot. onTurnBegins has a single address whose class is Reports,
// so its answer is true. onExplosionPropagateBegin is a template without a single address, so the
// requires test fails and the other branch answers true. A slot left to its default has an address
// whose class is ReportDefaults, and the answer is false.
MATCH3_LISTENER_SLOTS(GAME_FIELD_ANSWERS)
#undef GAME_FIELD_ANSWERS

}  // namespace

std::vector<std::string_view> GameField::UnansweredReports() {
    // Filled in the order of the listener table. The views point at string literals made from the
    // slot names, so they stay valid after the vector is gone.
    std::vector<std::string_view> unanswered;
#define GAME_FIELD_UNANSWERED(slot, name, role, partner, params, args) \
    if (!Answers_##name<Reports>())                                    \
        unanswered.push_back(#name);
    // Reports is named as the template argument only here, after its definition is complete, so
    // the checks see the whole set of its handlers.
    MATCH3_LISTENER_SLOTS(GAME_FIELD_UNANSWERED)
#undef GAME_FIELD_UNANSWERED
    return unanswered;
}

template <class Handler>
void GameField::report(const char* name, Handler&& handler) {
    // A count and not a flag, because reports can nest: if a handler makes the engine report
    // again, the count goes from 1 to 2, and the inner return brings it back to 1, still showing
    // that the outer report is running.
    ++engineCalls_;
    try {
        handler();
    } catch (const std::exception& e) {
        // Lowered before the failure is reported, so reportError no longer runs as part of this
        // report. An outer report, if there is one, is still counted.
        --engineCalls_;
        const std::string description = std::string(name) + " failed: " + e.what();
        // The handler of onError is reportError, so a failure under this name came out of that
        // very call. Making it again could fail in the same way, so the text goes to the log
        // instead. The string_view compares the characters; comparing the two char pointers would
        // test addresses.
        if (std::string_view(name) == "onError")
            kestrel::Log.error(LogSender, "$(description)",
                               kestrel::Record{{"description", description}});
        else
            reportError("report_failed", description, nullptr);
        // The count has already been lowered in this branch. Without the return, the decrement
        // below would take it down a second time.
        return;
    }
    --engineCalls_;
}

// Builds the override that the engine calls. Reports(*this).name args turns into a call such as
// Reports(*this).onTurnBegins(turn), and #name supplies the text used in a failure message, as in
// "onTurnBegins failed: ". The lambda captures the parameters by reference, which holds because
// report() runs it before returning and does not keep it.
#define GAME_FIELD_DEFINE_REPORT(slot, name, role, partner, params, args) \
    void GameField::name params {                                         \
        report(#name, [&] { Reports(*this).name args; });                 \
    }
// A slot added to the table gets its default, its check and its override with no edit here. Until
// Reports declares a handler for it, it does nothing and is listed by UnansweredReports.
MATCH3_LISTENER_SLOTS(GAME_FIELD_DEFINE_REPORT)
#undef GAME_FIELD_DEFINE_REPORT

}  // namespace match3
