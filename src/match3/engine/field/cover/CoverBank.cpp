/*
 * Counts down a bank's level as coins arrive and clears the chests once no bank is left. feed
 * books a coin and queues a FeedID tick, consumeCoin lowers the level on that tick, and the coin
 * that brings it to 0 queues DoDestroyID, which leads to doDestroy and the base destruction. The
 * booking count and the next free time belong to the turn and are reset on sync; the level is the
 * part that is saved.
 */
#include "match3/engine/field/cover/CoverBank.h"

#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/VectorSort.h"

namespace match3 {

const CoverEventID CoverBank::FeedID{"feed"};
const CoverEventID CoverBank::DoDestroyID{"do-destroy"};

CoverBank* CoverBank::Make(Field& field, int32_t level) {
    CoverBank* bank = Take();
    bank->initializeCover(field);
    // Set after initializeCover, which resets the booking fields through onSyncToField but leaves
    // the level from the object's earlier use.
    bank->level = level;
    return bank;
}

CoverBank* CoverBank::Read(Field& field, kestrel::IRead& archive) {
    return Make(field, archive.readInt("level", 0));
}

void CoverBank::dispose() {
    Cover::dispose();
    giveBack();
}

int32_t CoverBank::getLayer() const {
    return CoverLayer::Chest;
}

void CoverBank::save(kestrel::IStore& store) const {
    store.storeInt("level", level);
}

void CoverBank::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    queuedFeed = 0;
    nextConsumeTimestamp = 0;
}

void CoverBank::feed(Field& field, CoverChest& chest) {
    const EngineConstants& k = field.constants();
    int32_t consume = field.engine().timestamp() + k.BankCoinConsumeTime;
    // Coins queue behind one another. With a consume time of 100 and a delay of 20, coins sent at
    // 1000 and 1005 are consumed at 1100 and 1120, not 1105, and the next slot is 1140.
    if (nextConsumeTimestamp > consume)
        consume = nextConsumeTimestamp;
    nextConsumeTimestamp = consume + k.BankCoinConsumeDelay;
    ++queuedFeed;
    queueTick(field, consume, FeedID);
    field.listener().onCoverBankEats(this, &chest, consume);
}

void CoverBank::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &FeedID)
        consumeCoin(field);
    else if (&id == &DoDestroyID)
        doDestroy(field);
    else
        Cover::processTick(timestamp, field, id);
}

void CoverBank::consumeCoin(Field& field) {
    --queuedFeed;
    // Stops a coin that finds the bank already empty, so the level cannot go negative and the
    // destruction is queued only once.
    if (level <= 0)
        return;
    --level;
    field.listener().onCoverBankLevelDecreases(this);
    if (level == 0)
        queueTick(field, field.engine().timestamp() + field.constants().BankDestroyDelay,
                  DoDestroyID);
}

void CoverBank::doDestroy(Field& field) {
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    // Marks this bank destroyed before the scan. When two banks empty close together, the first
    // still sees the second and leaves the chests; the second skips the first, already destroyed,
    // and removes them.
    destroy(field, field.constants().BankDestroyTime);
    // One scratch list: removing chests starts no other bank's destruction.
    static std::vector<CoverChest*> chests;
    chests.clear();
    bool bankLeft = false;
    for (EngineCell* cell : field.activeCells) {
        for (Cover* cover = cell->covers.top; cover; cover = cover->next) {
            if (auto* chest = dynamic_cast<CoverChest*>(cover)) {
                if (!chest->removing)
                    chests.push_back(chest);
            } else if (cover != this && cover->isBank() && !cover->isDestroyed()) {
                bankLeft = true;
            }
        }
    }
    if (!bankLeft) {
        // Orders chests by column minus row, then by column. Chests at (row 0, column 2), (3, 1)
        // and (1, 1) have keys 2, -2 and 0, so they go in the order (3, 1), (1, 1), (0, 2), with
        // delays of 0, 1 and 2 spacings.
        kestrel::VectorSort::Sort(chests, [](const CoverChest* a, const CoverChest* b) {
            const int32_t byDiagonal =
                (a->cell->column - a->cell->row) - (b->cell->column - b->cell->row);
            return byDiagonal != 0 ? byDiagonal : a->cell->column - b->cell->column;
        });
        const int32_t spacing = field.constants().ChestDestroyTimeOffset;
        for (size_t i = 0; i < chests.size(); ++i)
            chests[i]->destroyAfter(field, static_cast<int32_t>(i) * spacing);
    }
    chests.clear();
}

}  // namespace match3
