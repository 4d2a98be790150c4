// What the field shows for the board's own changes between moves: reshuffles (the shoutout of
// a turn's first one, then every moved chip's flight from its old cell to its new one), jam
// and energy cube flows, and the growth of chocolate, hot lava and grass, each growth opening
// its cause for the chips it eats. A volcano beside a growing cell feeds it: the volcano
// plays, a particle flies to the cell and the chips eaten meanwhile die later.
//
// Growth and flows make the grown piece's object only in a shown cell: a cell out of view
// gets it when it loads. A cover that grows again in its own cell keeps the load request its
// cell's load counted, so that the cell's unload still releases it.

#include "match3/game/field/growth/GrowthReports.h"
#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/callback/QuestProperties.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

void GrowthReports::reshuffleBegin(int32_t number) {
    if (number != 0 || !f_.isPrimary() || f_.requireEngine().turn() <= 0)
        return;
    f_.shoutouts().startShoutout("Reshuffling");
    f_.clock().addDelay(f_.constants.ReshuffleDelay);
    f_.requireEngine().yield();
}

void GrowthReports::reshuffleActions(const std::vector<ReshuffleAction*>& actions) {
    for (const ReshuffleAction* action : actions)
        if (!action || !action->chip || !action->from || !action->to)
            throw kestrel::Error("a reshuffle reported a move without its chip or cells");
    f_.runFX("Reshuffle");
    for (const ReshuffleAction* action : actions) {
        ChipObject* chip = f_.cells().getObjectMapping(*action->chip);
        CellObject* from = f_.cells().getCellMapping(*action->from);
        CellObject* to = f_.cells().getCellMapping(*action->to);
        if (!chip || !from || !to)
            continue;
        chip->movement.finish();
        chip->runFXMovingBetween("ChipMoveReshuffle", from->x(), from->y(), to->x(), to->y());
    }
    // Set, not raised: the chips' flights take this long whatever was held before.
    f_.clock().setEngineDelay(f_.constants.ReshuffleTime);
    f_.requireEngine().yield();
}

void GrowthReports::jamFlows(EngineCell* cell, TileEngineJam* jam, bool isReciever) {
    if (!cell || !jam)
        throw kestrel::Error("a jam flow reported without its cell or jam");
    CellLayerObject* object =
        f_.cells().isCellVisible(*cell) ? f_.cells().createTileEntity(*cell, jam) : nullptr;
    fillTileQuestProperties(f_.raise("jam_flow"), *jam).submit();
    if (object)
        object->runFX(isReciever ? "HiddenJamFlows" : "JamFlows");
    f_.cells().updateCell(*cell);
}

void GrowthReports::energycubeSpreads(EngineCell* cell, SubchipEnergycube* subchip,
                                      bool isReciever) {
    if (!cell || !subchip)
        throw kestrel::Error("an energy cube flow reported without its cell or cube");
    FieldObject* object =
        f_.cells().isCellVisible(*cell) ? f_.cells().createSubchipEntity(*cell, subchip) : nullptr;
    f_.raise("energycube_flow").submit();
    if (object)
        object->runFX(isReciever ? "HiddenEnergycubeFlows" : "EnergycubeFlows");
}

Cover* GrowthReports::isVolcanoCell(const EngineCell* cell, int32_t volcanoType) {
    if (!cell)
        return nullptr;
    Cover* cover = cell->covers.find(CoverLayer::Chocolate);
    const auto* bound = dynamic_cast<const CoverBound*>(cover);
    return bound && bound->type == volcanoType ? cover : nullptr;
}

CellLayerObject* GrowthReports::getNearbyVolcano(const EngineCell& cell,
                                                 int32_t volcanoType) const {
    static constexpr int32_t Offsets[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    const Field& board = f_.engine->field();
    for (const auto& offset : Offsets) {
        const EngineCell* side = board.getActiveCell(cell.row + offset[0], cell.column + offset[1]);
        // The first volcano ends the search, shown or not.
        if (Cover* volcano = isVolcanoCell(side, volcanoType))
            return f_.cells().getObjectMapping(*volcano);
    }
    return nullptr;
}

namespace {

// The volcano's particle flying from it to the growing cover.
void VolcanoParticle(GameField& field, CellLayerObject& volcano, CellLayerObject& grown) {
    EffectObject* particle =
        field.createEffect(field.resources.volcanoParticleEffect, SortLayer::Effect);
    particle->placeAt(volcano.x(), volcano.y());
    particle->runFXWithTwoPos("VolcanoParticalSpawn", volcano.x(), volcano.y(), grown.x(),
                              grown.y());
}

// The start of a growth on its cover's object (none in a cell out of view): fed by the
// volcano beside it, whose feed then holds the deaths of the chips the growth eats, or plain.
void Grow(GameField& field, bool& feeding, CellLayerObject* volcano, CellLayerObject* grown,
          const char* active, const char* fed, const char* plain) {
    if (volcano) {
        feeding = true;
        volcano->runFX(active);
        if (grown) {
            VolcanoParticle(field, *volcano, *grown);
            grown->runFX(fed);
        }
    } else if (grown) {
        grown->runFX(plain);
    }
}

}  // namespace

// Each growth opens its cause first, so that its End closes it even when the Begin fails.
void GrowthReports::chocolateGrowBegin(EngineCell* cell, Cover* cover) {
    f_.eventContext.begin(EventContext::CHOCOLATE_GROW);
    if (!cell || !cover)
        throw kestrel::Error("a chocolate growth reported without its cell or cover");
    CellLayerObject* grown = f_.cells().isCellVisible(*cell)
                                 ? f_.cells().loadCoverWithLoadRequest(*cell, *cover)
                                 : nullptr;
    Grow(f_, growsFromVolcano, getNearbyVolcano(*cell, CoverBound::TYPE_VOLCANO), grown,
         "VolcanoChocolateActive", "ChocolateGrowWithDelay", "ChocolateGrow");
    f_.cells().updateCell(*cell);
}

void GrowthReports::hotlavaGrowBegin(EngineCell* cell, Cover* cover) {
    f_.eventContext.begin(EventContext::HOTLAVA_GROW);
    if (!cell || !cover)
        throw kestrel::Error("a hot lava growth reported without its cell or cover");
    const auto* lava = dynamic_cast<const CoverBound*>(cover);
    if (!lava)
        throw kestrel::Error("a hot lava growth reported with a cover that is not hot lava");
    CellLayerObject* grown = f_.cells().isCellVisible(*cell)
                                 ? f_.cells().loadCoverWithLoadRequest(*cell, *cover)
                                 : nullptr;
    if (lava->level > 0) {
        // Regrowing its own level, in its own cell: no volcano feeds it.
        if (grown) {
            grown->runFX("HotlavaLevelGrow");
            if (auto* tiled = dynamic_cast<TiledObject*>(grown)) {
                tiled->update_level(lava->level);
                tiled->updateTile(cell->row, cell->column);
            }
        }
    } else {
        Grow(f_, growsFromVolcano, getNearbyVolcano(*cell, CoverBound::TYPE_HOTVOLCANO), grown,
             "VolcanoHotlavaActive", "HotlavaGrowWithDelay", "HotlavaGrow");
    }
    f_.cells().updateCell(*cell);
}

void GrowthReports::grassGrowBegin(EngineCell* cell, TileEngineGrass* tile) {
    f_.eventContext.begin(EventContext::GRASS_GROW);
    if (!cell || !tile)
        throw kestrel::Error("a grass growth reported without its cell or tile");
    if (CellLayerObject* grown =
            f_.cells().isCellVisible(*cell) ? f_.cells().createTileEntity(*cell, tile) : nullptr)
        grown->runFX("GrassGrow");
    f_.cells().updateCell(*cell);
}

void GrowthReports::growEnd(bool fed) {
    if (fed)
        growsFromVolcano = false;
    f_.eventContext.end();
}

}  // namespace match3
