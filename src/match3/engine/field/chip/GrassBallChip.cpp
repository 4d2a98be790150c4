/*
 * Takes the ball from its last hit to the tiles it leaves. The base class wears the levels down,
 * but the last hit here only sets converting and queues ConvertID, so the ball stays in its cell
 * for the wait. When the tick arrives, convert grows the tiles and then removes the ball.
 */
#include "match3/engine/field/chip/GrassBallChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/growth/Growables.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID GrassBallChip::ConvertID{"grassball_convert"};

GrassBallChip* GrassBallChip::Make(Field& field, int32_t type, int32_t level) {
    GrassBallChip* chip = kestrel::FreeList<GrassBallChip>::Shared().Take();
    chip->initializeLevelled(field, level);
    chip->type = type;
    // Pooled balls keep their old values; a reused one with converting still set would refuse
    // every hit.
    chip->converting = false;
    return chip;
}

GrassBallChip* GrassBallChip::Read(Field& field, kestrel::IRead& read) {
    const int32_t level = ReadChipLevel(read, "grassball", "level", 1);
    return Make(field, ReadChipLevel(read, "grassball", "type", TYPE_PINK), level);
}

void GrassBallChip::dispose() {
    releaseChip();
    kestrel::FreeList<GrassBallChip>::Shared().Give(this);
}

void GrassBallChip::save(kestrel::IStore& store) const {
    LevelledChip::save(store);
    store.storeInt("type", type);
}

int32_t GrassBallChip::destroyTime(const EngineConstants& constants) const {
    return constants.StoneChipDestroyTime;
}

void GrassBallChip::reportLevelLost(Field& field) {
    field.listener().onChipLevelDestroy(this);
}

void GrassBallChip::finishLastHit(HitQueue& hitQueue, HitSource&) {
    // Set at once and not at the tick, since a hit in between would raise goal events again and
    // queue a second conversion.
    converting = true;
    hitQueue.field().queueChipEventAfterFall(this, ConvertID, 1);
}

void GrassBallChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &ConvertID)
        convert(field);
    else
        LevelledChip::processTick(timestamp, field, id);
}

void GrassBallChip::convert(Field& field) {
    EngineCell* cell = currentCell;
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            // The block includes the ball's own cell: from row 4, column 7 it covers rows 3 to 5
            // and columns 6 to 8. Positions without an active cell are skipped.
            EngineCell* around = field.getActiveCell(cell->row + dr, cell->column + dc);
            if (!around)
                continue;
            if (type == TYPE_PINK)
                field.growables().growPinkTile(*around, tagged);
            else
                field.growables().growGrassTile(*around, type == TYPE_DOUBLE ? 1 : 0, tagged);
        }
    }
    // The growth above reads type and tagged from the ball, so the ball goes last. The local cell
    // is still needed after it.
    destroy(field, 0, &ChipDestroyReason::GrassBallConvert);
    field.invalidateCell(*cell);
}

}  // namespace match3
