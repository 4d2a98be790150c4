/*
 * Turns the piece replacements of an engine wave into field objects and one sweep of effects over
 * the board. The order of calls is begin() or beginSpecialGen(), the onWaveReplaced callbacks,
 * then end(). The callbacks remove old objects, create new ones and collect their effects per cell
 * or border, with a delay for the kind of piece. end() gives each diagonal its start, delays the
 * effects, and handles what needs the whole batch: sounds, sausage joints and padlocks. order_
 * holds the touched anchors, index_ finds them by address, and pool_ keeps records for reuse.
 */
#include "match3/game/field/wave/WaveSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "error/Error.h"
#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXWait.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/FXZero.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/FXReattachCover.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/NestPieceObject.h"
#include "match3/game/field/nest/SleepyBird.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"
#include "match3/game/field/tile/cage/CagePieceObject.h"
#include "match3/game/field/tile/duck/DucksPieceObject.h"
#include "match3/game/field/tile/icecream/IceCreamPieceObject.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

// The old piece's object plays its destruction and goes when it ends (at once without one).
kestrel::FXWrap* Dying(FieldObject& object, kestrel::FXWrap* fx) {
    // The caller gets null back when no effect started, and addFX() drops it, so the two calls can
    // be nested without a check.
    if (fx)
        object.setDeadFX(fx);
    else
        object.allowRemove();
    return fx;
}

bool IsBonus(const Chip& chip) {
    return dynamic_cast<const LineChip*>(&chip) || dynamic_cast<const MineChip*>(&chip) ||
           dynamic_cast<const BombChip*>(&chip) || dynamic_cast<const OmniChip*>(&chip) ||
           dynamic_cast<const TintChip*>(&chip);
}

}  // namespace

// ---- records ------------------------------------------------------------------------------

void WaveSpawner::TouchedCell::addFX(kestrel::FXWrap* fx, double kindDelay) {
    // The two lists grow together: delays[i] belongs to fxes[i], and resolve() relies on it.
    fxes.push_back(fx);
    delays.push_back(kindDelay);
}

double WaveSpawner::TouchedCell::resolve(double base) {
    // The base is kept for baseOf(), which the sausage joints read later in end(). With base 0.1
    // and delays 0.2 and 0.5, the effects start at 0.3 and 0.6 and the result is 0.6; without
    // effects it is 0.
    delay = base;
    double latest = 0;
    for (size_t i = 0; i < fxes.size(); ++i) {
        const double start = base + delays[i];
        fxes[i]->delay(start);
        latest = std::max(latest, start);
    }
    return latest;
}

void WaveSpawner::TouchedCell::dispose() {
    // The effects are only forgotten, not deleted. delay keeps its old value, which the next
    // resolve() overwrites before baseOf() reads it.
    fxes.clear();
    delays.clear();
}

WaveSpawner::~WaveSpawner() {
    // A record is either in order_, in use, or in pool_, idle; end() moves it from one to the
    // other, so each is deleted once.
    for (Touched& touched : order_)
        delete touched.record;
    for (TouchedCell* record : pool_)
        delete record;
}

int32_t WaveSpawner::resolveDiag(const Anchor& anchor) {
    // Doubling leaves an odd number between two cell diagonals for the borders: cell (1, 2) gets
    // 6, border (1, 2) gets 7 and cell (2, 2) gets 8. An anchor with both parts set, or neither,
    // ends in the throw.
    if (anchor.cell && !anchor.border)
        return 2 * (anchor.cell->row + anchor.cell->column);
    if (anchor.border && !anchor.cell)
        return 2 * (anchor.border->row() + anchor.border->column()) + 1;
    throw kestrel::Error(InvalidAnchor);
}

WaveSpawner::TouchedCell& WaveSpawner::recordFor(const Anchor& anchor) {
    // Cells and borders share one map, keyed by address, whose value is a position in order_.
    // Records are allocated singly, so a reference to one stays good while order_ grows.
    const void* key = anchor.cell ? static_cast<const void*>(anchor.cell)
                                  : static_cast<const void*>(anchor.border);
    auto found = index_.find(key);
    if (found != index_.end())
        return *order_[found->second].record;
    // The rank comes first because it can throw: at that point no record has left the pool, and
    // neither the list nor the map has changed.
    const int32_t rank = resolveDiag(anchor);
    TouchedCell* record;
    if (pool_.empty()) {
        record = new TouchedCell();
    } else {
        record = pool_.back();
        pool_.pop_back();
    }
    index_.emplace(key, order_.size());
    order_.push_back(Touched{anchor, rank, record});
    return *record;
}

WaveSpawner::TouchedCell* WaveSpawner::findRecord(const EngineCell& cell) {
    auto found = index_.find(&cell);
    return found == index_.end() ? nullptr : order_[found->second].record;
}

void WaveSpawner::addFX(const Anchor& anchor, kestrel::FXWrap* fx, double kindDelay) {
    // An effect that could not start (no field) takes no part in the sweep.
    if (!fx)
        return;
    // minDelay_ is later taken off every base, so the earliest kind on the first diagonal starts
    // at 0. delayList_ holds each distinct delay once, which keeps many equal effects from making
    // many sounds.
    minDelay_ = std::min(minDelay_, kindDelay);
    recordFor(anchor).addFX(fx, kindDelay);
    if (std::find(delayList_.begin(), delayList_.end(), kindDelay) == delayList_.end())
        delayList_.push_back(kindDelay);
}

void WaveSpawner::hideSpawnIn(const EngineCell& cell, FieldObject& object) {
    // The record is made even if no effect follows, so the cell's diagonal takes its step and
    // baseOf() finds a base for it.
    recordFor(Anchor{&cell, nullptr});
    object.hideWaveSpawn();
}

void WaveSpawner::hideSpawnInBorder(const EngineBorder& border, FieldObject& object) {
    recordFor(Anchor{nullptr, &border});
    object.hideWaveSpawn();
}

const EngineCell* WaveSpawner::fossilAnchor(const Fossil& fossil) const {
    const FieldFrame& area = fossil.bounds();
    Match3Engine& engine = field_.requireEngine();
    // The cell at the lowest row and column of the bounds stands for the whole fossil. It may be
    // null, and the callers check for that.
    return engine.field().getAnyCell(area.minRow, area.minColumn);
}

bool WaveSpawner::hiddenCell(EngineCell& cell) const {
    // A cell counts as hidden when its covers do not give access through all of them; chips and
    // tiles then get other effect ids, and chips another delay too.
    return !cell.covers.canAccessThroughAll(field_.requireEngine().field());
}

// ---- batches ------------------------------------------------------------------------------

void WaveSpawner::startBatch() {
    // Infinity is the start value for the running minimum, and end() knows by it that no effect
    // was added. Only the delays restart here: order_, index_ and the lists of new sausages and
    // padlocks are emptied by end(), so a batch left without end() would carry them into the next
    // one.
    minDelay_ = std::numeric_limits<double>::infinity();
    delayList_.clear();
}

void WaveSpawner::begin(const Wave*) {
    startBatch();
}

void WaveSpawner::beginSpecialGen(const SpecialGeneratorState*) {
    startBatch();
}

void WaveSpawner::end() {
    std::vector<double> sorted = delayList_;
    std::sort(sorted.begin(), sorted.end());
    // A stable sort keeps the anchors of one diagonal in the order they were touched.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Touched& a, const Touched& b) { return a.rank < b.rank; });
    // The map points into the list, which the sort has just reordered.
    for (size_t i = 0; i < order_.size(); ++i) {
        const Anchor& anchor = order_[i].anchor;
        index_[anchor.cell ? static_cast<const void*>(anchor.cell)
                           : static_cast<const void*>(anchor.border)] = i;
    }

    // One sound per distinct offset, at that offset after the end of the batch: the steps of
    // the diagonals do not shift it.
    for (double d : sorted) {
        GameField* field = &field_;
        field_.fxList.run(kestrel::FXSeq::Make(kestrel::FXWait::Make(d),
                                               kestrel::FXRun::Make([field](bool interrupted) {
                                                   if (!interrupted)
                                                       field->play_sound("wave_spawn");
                                               })));
    }

    // A batch that only hid objects has no offset; its records then start from 0.
    const double minDelay = std::isfinite(minDelay_) ? minDelay_ : 0;
    double latest = 0;
    int32_t step = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        // Steps count the diagonals that were touched, not the distance between them, so empty
        // ones cost no time: ranks 4, 4, 5 and 10 get steps 0, 0, 1 and 2.
        if (i > 0 && order_[i].rank != order_[i - 1].rank)
            ++step;
        // With an interval of 0.05 and a smallest delay of 0.2, step 0 has base -0.2 and step 2
        // has base -0.1, so effects of delay 0.2 start at 0 and 0.1. A base may be negative, but
        // the starts are not, as no delay is under the smallest.
        const double base = step * field_.constants.WaveIndexInterval - minDelay;
        latest = std::max(latest, order_[i].record->resolve(base));
    }

    // The records' bases are still readable here: the anchor map goes only below.
    joinNewSausages();
    newSausages_.clear();

    // The new padlocks appear one after another from the latest start; one that is not shown
    // takes no step.
    double next = latest;
    for (EnginePadlock* padlock : newPadlocks_) {
        // NaN is the answer for a padlock that is not shown. Example: with latest 1.0, a
        // PadlockSpawnDelay of 0.2 and 0.5 returned for each of two padlocks, they start at 1.0
        // and 1.2, and latest becomes 1.7.
        const double t = field_.padlocks.onPadlockSpawns(padlock, next);
        if (std::isnan(t))
            continue;
        latest = std::max(latest, next + t);
        next += field_.constants.PadlockSpawnDelay;
    }
    newPadlocks_.clear();

    for (Touched& touched : order_) {
        touched.record->dispose();
        pool_.push_back(touched.record);
    }
    order_.clear();
    index_.clear();
    latestStart_ = latest;

    field_.requireEngine().yield();
    field_.clock().addDelay(latest + field_.constants.WaveSpawnTime);
}

// ---- replacements -------------------------------------------------------------------------

void WaveSpawner::onWaveReplacedChip(EngineCell& cell, Chip* oldChip, Chip* newChip, bool) {
    if (!cell.active)
        return;
    const bool hidden = hiddenCell(cell);
    if (oldChip) {
        // A chip without an object has nothing to play and is passed over. The hidden case is
        // tested first, so it wins over the frog case here as well as in the spawn below.
        if (ChipObject* object = field_.cells().removeChipEntity(*oldChip)) {
            if (hidden)
                addFXToCell(cell, Dying(*object, object->runFX("WaveHideDestroyChip")), hideDelay);
            else if (dynamic_cast<FrogChip*>(newChip))
                addFXToCell(cell, Dying(*object, object->runFX("WaveDestroyChip")),
                            chipUnderFrogDestroyDelay);
            else
                addFXToCell(cell, Dying(*object, object->runFX("WaveDestroyChip")),
                            chipDestroyDelay);
        }
    }
    if (!newChip)
        return;
    ChipObject* object = field_.cells().createChipEntity(&cell, newChip);
    if (!object)
        return;
    hideSpawnIn(cell, *object);

    // Only the frozen blocker is attachable: it leaves the chip's view while the chip appears
    // and rides on it again once the spawn effect ends.
    CellLayerObject* detached = nullptr;
    for (Cover* cover = cell.covers.top; cover; cover = cover->next) {
        if (!cover->isAttachable())
            continue;
        // Only the first attachable cover from the top is looked at; the search ends there even
        // when it has no object.
        if (CellLayerObject* coverObject = field_.cells().getObjectMapping(*cover)) {
            coverObject->set_temporarily_detached(true);
            coverObject->placeAtCellPosition(cell.row, cell.column);
            detached = coverObject;
        }
        break;
    }

    const char* id;
    double kindDelay;
    // The order of the tests decides: a hidden cell overrides the kind of chip, and a frog shares
    // the regular effect id but has a delay of its own. A kind that no test names gets the generic
    // effect at the ordinary chip delay.
    if (hidden) {
        id = "WaveHideSpawnGenericChip";
        kindDelay = hideDelay;
    } else if (dynamic_cast<NormalChip*>(newChip)) {
        id = "WaveSpawnRegular";
        kindDelay = chipSpawnDelay;
    } else if (dynamic_cast<DiamondChip*>(newChip)) {
        id = "WaveSpawnDiamond";
        kindDelay = chipSpawnDelay;
    } else if (dynamic_cast<FrogChip*>(newChip)) {
        id = "WaveSpawnRegular";
        kindDelay = chipFrogSpawnDelay;
    } else if (IsBonus(*newChip)) {
        id = "WaveSpawnBonus";
        kindDelay = chipBonusSpawnDelay;
    } else {
        id = "WaveSpawnGenericChip";
        kindDelay = chipSpawnDelay;
    }
    kestrel::FXWrap* spawn = object->runFX(id);
    // The effect is made now, but its start is set in end(), because neither the smallest delay
    // nor the number of diagonals before this one is known earlier.
    addFXToCell(cell, spawn, kindDelay);
    if (detached) {
        // The cover must be attached again either way: after the spawn effect, or at once when
        // none started, else it would stay detached.
        if (spawn)
            spawn->append(FXReattachCover::Make(*detached));
        else
            detached->set_temporarily_detached(false);
    }
}

void WaveSpawner::onWaveReplacedSubchip(EngineCell& cell, Subchip* oldSubchip, Subchip* newSubchip,
                                        bool) {
    if (!cell.active)
        return;
    if (oldSubchip)
        if (FieldObject* object = field_.cells().removeSubchipEntity(*oldSubchip))
            addFXToCell(cell, Dying(*object, object->runFX("WaveDestroyChip")),
                        subchipDestroyDelay);
    if (!newSubchip)
        return;
    FieldObject* object = field_.cells().createSubchipEntity(cell, newSubchip);
    if (!object)
        return;
    hideSpawnIn(cell, *object);
    const char* id = dynamic_cast<SubchipEnergycube*>(newSubchip) ? "WaveSpawnEnergycube"
                                                                  : "WaveSpawnGenericChip";
    addFXToCell(cell, object->runFX(id), subchipSpawnDelay);
}

void WaveSpawner::onWaveReplacedCover(EngineCell& cell, Cover* oldCover, Cover* newCover,
                                      bool withEffect) {
    if (!cell.active)
        return;
    if (oldCover)
        if (CellLayerObject* object = field_.cells().removeCoverEntity(*oldCover)) {
            // A basket leaves with its shadow; a boomberry's berries go at once, unscheduled.
            if (auto* berries = dynamic_cast<BoomberryPieceObject*>(object)) {
                // The effect of despawn() still decides when the object goes, but it is not given
                // to addFX(), so it adds no sound and does not change minDelay_.
                Dying(*object, berries->despawn());
            } else {
                auto* basket = dynamic_cast<CatsBusketObject*>(object);
                EffectObject* shadow = basket ? basket->busket_shadow() : nullptr;
                kestrel::FXWrap* fx =
                    !basket  ? object->runFX(getDestroyFXForCover(*oldCover, withEffect))
                    : shadow ? object->runFXWithObject("DestroyCatsByWave", *shadow)
                             : object->runFX("DestroyCatsByWave");
                addFXToCell(cell, Dying(*object, fx), coverDestroyDelay);
            }
        }
    if (!newCover)
        return;
    // The load request of the new cover's cell; a multi-cell cover's placeholders count theirs
    // on the main piece, so that its object stays until the last of its cells unloads.
    CellLayerObject* object = field_.cells().addCoverLoadRequest(cell, *newCover);
    if (!object)
        return;
    hideSpawnIn(cell, *object);
    // Defaults for the last line of the method. The branches below either change them and fall
    // through to it, or add an effect of their own and return, so that the general spawn effect is
    // not started on top.
    double kindDelay = coverSpawnDelay;
    const char* id = getSpawnFXForCover(*newCover);
    if (dynamic_cast<CoverCatsBusket*>(newCover)) {
        kindDelay = coverCatsSpawnDelay;
        if (auto* basket = dynamic_cast<CatsBusketObject*>(object)) {
            // The cats come out of the basket one after another, the shadow with them.
            EffectObject* shadow = basket->busket_shadow();
            if (shadow)
                shadow->runFX("HideObject");
            // The number passed on grows by 0.07 for each cat that exists: three cats get 0.30,
            // 0.37 and 0.44, and an empty place takes no step. All of them share one kind delay,
            // so the sweep shifts them together.
            double t = 0.3;
            for (EffectObject* cat : basket->cats()) {
                if (!cat)
                    continue;
                cat->runFX("HideObject");
                addFXToCell(cell, basket->runFXWithObjectAndNumber("CatAppear", *cat, t),
                            coverCatsSpawnDelay);
                t += 0.07;
            }
            if (shadow)
                addFXToCell(cell, shadow->runFXWithNumber("ShadowHoldAppear", 0.3),
                            coverCatsSpawnDelay);
        }
    } else if (dynamic_cast<CoverNestPiece*>(newCover) && newCover->isMainPiece()) {
        // The isMainPiece() test keeps the birds from being started once for every piece of the
        // nest.
        kindDelay = coverNestSpawnDelay;
        if (auto* nest = dynamic_cast<NestPieceObject*>(object)) {
            double t = 0.3;
            for (SleepyBird* bird : nest->birds()) {
                if (!bird)
                    continue;
                bird->runFX("HideObject");
                addFXToCell(cell, nest->runFXWithObjectAndNumber("NestBirdAppear", *bird, t),
                            coverNestSpawnDelay);
                t += 0.07;
            }
        }
    } else if (auto* bound = dynamic_cast<CoverBound*>(newCover);
               bound && bound->type == CoverBound::TYPE_HONEY) {
        kindDelay = coverHoneySpawnDelay;
    } else if (dynamic_cast<CoverSausage*>(newCover)) {
        // Noted for joinNewSausages(): a neighbour may be replaced later in the same batch, so the
        // joints can be settled only in end().
        newSausages_.push_back(NewSausage{&cell, static_cast<CoverSausage*>(newCover)});
        id = "WaveSpawnCoverSausage";
    } else if (auto* berries = dynamic_cast<BoomberryPieceObject*>(object)) {
        // An empty effect takes the cell into the sweep; the berries come at once.
        addFXToCell(cell, object->runCustomFX(&kestrel::FXZero::Instance), coverSpawnDelay);
        berries->spawn();
        return;
    } else if (auto* cage = dynamic_cast<CagePieceObject*>(object)) {
        // This and the next three kinds bring their own spawn effect and leave before the last
        // line; a null one is dropped by addFX().
        addFXToCell(cell, cage->spawn(), coverSpawnDelay);
        return;
    } else if (auto* ducks = dynamic_cast<DucksPieceObject*>(object)) {
        addFXToCell(cell, ducks->spawn(), coverSpawnDelay);
        return;
    } else if (auto* cream = dynamic_cast<IceCreamPieceObject*>(object)) {
        addFXToCell(cell, cream->spawn(), coverSpawnDelay);
        return;
    } else if (auto* shelf = dynamic_cast<BookshelfPieceObject*>(object)) {
        addFXToCell(cell, shelf->spawn(), coverSpawnDelay);
        return;
    }
    addFXToCell(cell, object->runFX(id), kindDelay);
}

void WaveSpawner::onWaveReplacedTile(EngineCell& cell, Tile* oldTile, Tile* newTile,
                                     bool withEffect) {
    if (!cell.active)
        return;
    const bool hidden = hiddenCell(cell);
    if (oldTile)
        if (CellLayerObject* object = field_.cells().removeTileEntity(*oldTile))
            addFXToCell(
                cell,
                Dying(*object, object->runFX(getDestroyFXForTile(*oldTile, hidden, withEffect))),
                hideDelay);
    if (!newTile)
        return;
    CellLayerObject* object = field_.cells().createTileEntity(cell, newTile);
    if (!object)
        return;
    hideSpawnIn(cell, *object);
    // Unlike a chip, a new tile keeps its usual delay in a hidden cell; hidden can change only the
    // effect id.
    addFXToCell(cell, object->runFX(getSpawnFXForTile(*newTile, hidden)), tileSpawnDelay);
}

void WaveSpawner::onWaveReplacedPlate(EngineBorder& border, Plate* oldPlate, Plate* newPlate,
                                      bool) {
    // Plates hang on borders, whose odd ranks give them a step of their own between the cell
    // diagonals.
    if (oldPlate)
        if (PlateObject* object = field_.cells().removePlateEntity(*oldPlate))
            addFXToBorder(border, Dying(*object, object->runFX("WaveDestroyPlate")),
                          plateDestroyDelay);
    if (!newPlate)
        return;
    PlateObject* object = field_.cells().createPlateEntity(border, newPlate);
    if (!object)
        return;
    hideSpawnInBorder(border, *object);
    addFXToBorder(border, object->runFX("WaveSpawnGenericPlate"), plateSpawnDelay);
}

void WaveSpawner::onWaveReplacedFossil(Fossil* oldFossil, Fossil* newFossil, bool) {
    if (oldFossil)
        if (FieldObject* object = field_.cells().removeFossilEntity(*oldFossil)) {
            kestrel::FXWrap* fx = Dying(*object, object->runFX("WaveDestroyFossil"));
            if (const EngineCell* anchor = fossilAnchor(*oldFossil))
                addFXToCell(*anchor, fx, fossilDestroyDelay);
        }
    if (!newFossil)
        return;
    FieldObject* object = field_.cells().projectFossil(*newFossil);
    if (!object)
        return;
    const EngineCell* anchor = fossilAnchor(*newFossil);
    // Leaving before hideSpawnIn() matters: without an anchor there is no effect to bring a hidden
    // fossil out again.
    if (!anchor)
        return;
    hideSpawnIn(*anchor, *object);
    addFXToCell(*anchor, object->runFX("WaveSpawnFossil"), fossilSpawnDelay);
}

void WaveSpawner::onWaveReplacedPadlock(EnginePadlock* oldPadlock, EnginePadlock* newPadlock) {
    // The old padlock is dealt with at once, while new ones wait for end(), where the latest start
    // of the sweep is known.
    if (oldPadlock)
        field_.padlocks.onPadlockRemovedByWave(oldPadlock, 0);
    if (newPadlock)
        newPadlocks_.push_back(newPadlock);
}

// ---- sausages ----------------------------------------------------------------------------

double WaveSpawner::baseOf(int32_t row, int32_t column) const {
    const EngineCell* cell = field_.requireEngine().field().getAnyCell(row, column);
    // 0 stands for a place without a cell and for a cell this batch did not touch. Other values
    // are good only after resolve() has run and until end() clears index_.
    if (!cell)
        return 0;
    auto found = index_.find(cell);
    return found == index_.end() ? 0 : order_[found->second].record->delay;
}

CoverSausage* WaveSpawner::neighbourOf(const EngineCell& cell, const CoverSausage& sausage,
                                       int32_t step) const {
    // The side must not be null; joinNewSausages() checks it first. Step 1 looks ahead along the
    // side and -1 behind: with offsets (0, 1), cell (2, 3) gives (2, 4) and (2, 2). A sausage
    // being removed counts as no neighbour.
    const Side& side = *sausage.side;
    CoverSausage* link = CoverSausage::FindSausageAt(
        field_.requireEngine().field(), cell.row + step * side.offsetRow,
        cell.column + step * side.offsetColumn, side, false);
    return link && !link->removing ? link : nullptr;
}

bool WaveSpawner::isNewSausage(const CoverSausage* sausage) const {
    return sausage && std::any_of(newSausages_.begin(), newSausages_.end(),
                                  [sausage](const NewSausage& s) { return s.sausage == sausage; });
}

void WaveSpawner::joinNewSausages() {
    for (const NewSausage& entry : newSausages_) {
        const EngineCell& cell = *entry.cell;
        const CoverSausage& sausage = *entry.sausage;
        CellLayerObject* object = field_.cells().getObjectMapping(sausage);
        if (!object || !sausage.side)
            continue;
        const Side& side = *sausage.side;
        // The numbers are seconds from now at which the joining shows.
        const double own = baseOf(cell.row, cell.column) + coverSpawnDelay;
        // A joint is made from the piece whose front it is. If both pieces are new, it shows when
        // the later one starts: with 0.4 here and 0.5 ahead, both effects get 0.5. A front
        // neighbour that is missing, being removed or not from this batch gives the revert effect
        // at this piece's own time.
        CoverSausage* front = neighbourOf(cell, sausage, 1);
        if (isNewSausage(front)) {
            const double theirs =
                baseOf(cell.row + side.offsetRow, cell.column + side.offsetColumn) +
                coverSpawnDelay;
            const double total = std::max(theirs, own);
            object->runFXWithNumberAndString("WaveSpawnCoverSausageConnectFront", total,
                                             std::string(side.id));
            if (CellLayerObject* frontObject = field_.cells().getObjectMapping(*front))
                frontObject->runFXWithNumber("WaveSpawnCoverSausageConnectBack", total);
        } else {
            object->runFXWithNumber("WaveSpawnCoverSausageRevertFront", own);
        }
        // A new neighbour behind has its own entry in the list and makes the joint from there, so
        // only its absence is dealt with here.
        if (!isNewSausage(neighbourOf(cell, sausage, -1)))
            object->runFXWithNumber("WaveSpawnCoverSausageRevertBack", own);
    }
}

// ---- effect ids ---------------------------------------------------------------------------

const char* WaveSpawner::getDestroyFXForCover(const Cover& cover, bool withEffect) {
    // withEffect matters for honey only. Bound types not listed end in the same id as covers of no
    // special class.
    if (auto* bound = dynamic_cast<const CoverBound*>(&cover)) {
        switch (bound->type) {
            case CoverBound::TYPE_CHOCOLATE:
                return "WaveDestroyChocolate";
            case CoverBound::TYPE_HOTLAVA:
                return "WaveDestroyHotlava";
            case CoverBound::TYPE_AQUARIUM:
                return "WaveDestroyAquarium";
            case CoverBound::TYPE_LEAF:
                return "WaveDestroyLeaf";
            case CoverBound::TYPE_HONEY:
                return withEffect ? "WaveDestroyHoneyWithEffect" : "WaveDestroyCover";
            default:
                return "WaveDestroyCover";
        }
    }
    if (dynamic_cast<const CoverBank*>(&cover))
        return "WaveDestroyBank";
    return "WaveDestroyCover";
}

const char* WaveSpawner::getSpawnFXForCover(const Cover& cover) {
    // A bound cover is settled within the switch, whose default also returns, so the class tests
    // below are for other covers.
    if (auto* bound = dynamic_cast<const CoverBound*>(&cover)) {
        switch (bound->type) {
            case CoverBound::TYPE_BOUND:
                return "WaveSpawnBounds";
            case CoverBound::TYPE_HONEY:
                return "WaveSpawnHoney";
            case CoverBound::TYPE_CHOCOLATE:
                return "WaveSpawnChocolate";
            case CoverBound::TYPE_STONE:
            case CoverBound::TYPE_STATUE:
                return "WaveSpawnStone";
            case CoverBound::TYPE_HOTLAVA:
                return "WaveSpawnHotlava";
            case CoverBound::TYPE_FROZEN:
                return "WaveSpawnFrozen";
            case CoverBound::TYPE_VOLCANO:
                return "WaveSpawnVolcanoChocolate";
            case CoverBound::TYPE_HOTVOLCANO:
                return "WaveSpawnVolcanoHotlava";
            case CoverBound::TYPE_AQUARIUM:
                return "WaveSpawnAquarium";
            case CoverBound::TYPE_LEAF:
                return "WaveSpawnLeaf";
            default:
                return "WaveSpawnGenericCover";
        }
    }
    if (dynamic_cast<const CoverCatsBusket*>(&cover))
        return "BusketSpawnAppear";
    if (dynamic_cast<const CoverButterfly*>(&cover))
        return "WaveSpawnButterfly";
    if (dynamic_cast<const CoverBank*>(&cover))
        return "WaveSpawnBank";
    if (auto* garden = dynamic_cast<const CoverGarden*>(&cover))
        return garden->flower ? "WaveSpawnGardenWithFlower" : "WaveSpawnGardenEmpty";
    if (dynamic_cast<const CoverTrack*>(&cover))
        return "WaveSpawnTrack";
    return "WaveSpawnGenericCover";
}

const char* WaveSpawner::getDestroyFXForTile(const Tile& tile, bool hidden, bool) {
    // Jam and gold keep their own effect in a hidden cell; hidden counts only in the last line.
    if (dynamic_cast<const TileEngineJam*>(&tile))
        return "WaveDestroyJamTile";
    if (dynamic_cast<const TileEngineGold*>(&tile))
        return "WaveDestroyGrassTile";
    return hidden ? "WaveHideDestroyTile" : "WaveDestroyTile";
}

const char* WaveSpawner::getSpawnFXForTile(const Tile& tile, bool hidden) {
    if (dynamic_cast<const TileEngineJam*>(&tile))
        return "WaveSpawnJamTile";
    if (dynamic_cast<const TileEngineGold*>(&tile) || dynamic_cast<const TileEngineGrass*>(&tile))
        return "WaveSpawnGrassTile";
    // Level 0 of the ice has its own effect and the other levels share one; hidden changes
    // neither.
    if (auto* ice = dynamic_cast<const TileEngineIce*>(&tile))
        return ice->level == 0 ? "WaveSpawnIceTile_level0" : "WaveSpawnIceTile";
    return hidden ? "WaveHideSpawnGenericTile" : "WaveSpawnGenericTile";
}

}  // namespace match3
