/*
 * Test doubles for the pieces of a cell, which turn the path of a hit into a list of strings that
 * a test can compare. Their will... and is... methods answer mainly from public fields, while
 * preHit(), applyHit() and the other actions append to the log. Make() prepares a pooled cover,
 * tile or chip and binds it to the caller's log, and dispose() hands it back to its pool. The
 * plate is created with new and deletes itself. The log is borrowed, so it has to be alive
 * whenever a piece is hit, ticked or offered jam.
 */
#pragma once
// Pooled covers, tiles, chips and plates that log every step of the hit walk they see, as
// "<name>:<step>[/<source id>]" into a shared log, with answers a test sets.

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEventID.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"

namespace match3::testing {

// A hit with source id 1 on "A" gives "A:pre/1". The id is read at the moment of the call, so the
// log also shows when a piece is reached under another id than the one the test started with.
inline std::string step(const std::string& name, const char* what, const HitSource& hit) {
    return name + ":" + what + "/" + std::to_string(hit.sourceId);
}

// A cover whose answers to the walk are plain fields. By default it accepts a hit, takes it and
// stops the walk there; a test changes fields after Make() to get another behaviour.
class RecordingCover : public PooledCover<RecordingCover> {
public:
    static RecordingCover* Make(Field& field, std::vector<std::string>& log, std::string name,
                                int32_t layer) {
        RecordingCover* c = Take();
        c->initializeCover(field);
        c->log = &log;
        c->name = std::move(name);
        c->layer = layer;
        // The object may come back from the pool with values from its last use, and member
        // initialisers do not run again then. A field added to this class therefore needs its
        // starting value here as well.
        c->passes = c->multipiece = c->neighbourHits = c->respondsNear = c->consumeInPreHit = false;
        c->accepts = c->takes = c->actThrough = true;
        c->group = nullptr;
        c->onHit = nullptr;
        c->bank = c->feeds = false;
        return c;
    }
    void dispose() override {
        Cover::dispose();
        // Dropping the callback frees what it captured; otherwise a pooled cover would keep it
        // until its next use. giveBack() comes last, because after it the object may be handed out
        // again.
        onHit = nullptr;
        giveBack();
    }
    int32_t getLayer() const override { return layer; }
    bool willHitPassThrough(Field&) const override { return passes; }
    bool canActThrough(Field&) const override { return actThrough; }
    // The flag can only add a refusal: with accepts false the hit is turned down, with accepts
    // true the base class still decides.
    bool willAcceptHit(Field& field, const HitSource& hit) const override {
        return accepts && Cover::willAcceptHit(field, hit);
    }
    bool willTakeNeighborHit(Field&, const HitSource&) const override { return neighbourHits; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return respondsNear; }
    // This is logged even for a cover that then refuses the hit, so "pre" without "hit" in a log
    // means the walk got here and the cover did not take it.
    void preHit(HitQueue& queue, EngineCell&, HitSource& hit) override {
        log->push_back(step(name, "pre", hit));
        if (consumeInPreHit)
            queue.resolveHitConsume();
    }
    bool applyHit(HitQueue& queue, EngineCell&, HitSource& hit) override {
        log->push_back(step(name, "hit", hit));
        // Runs after the log line, so the lines of any hit started inside the callback follow this
        // cover's own line.
        if (onHit)
            onHit(queue, hit);
        return takes;
    }
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override {
        log->push_back(name + ":tick " + id.toString() + "@" + std::to_string(timestamp));
        // The tick goes on to the base after it is logged; RecordingTile stops at the log.
        Cover::processTick(timestamp, field, id);
    }
    bool isBank() const override { return bank; }
    bool willFeed(Field&) const override { return feeds; }
    bool is_multipiece() const override { return multipiece; }
    // Appends to the list and leaves what is in it. The vector belongs to the test and is shared
    // by all pieces of one object, so each piece can name the whole object, itself included.
    // Without a group nothing is added.
    void enumerate_pieces(Field&, std::vector<Cover*>& out) override {
        if (group)
            out.insert(out.end(), group->begin(), group->end());
    }
    void onSpreadHitMultipiece(Field&, HitSource& hit) override {
        log->push_back(step(name, "spread", hit));
    }

    std::vector<std::string>* log = nullptr;
    std::string name;
    int32_t layer = 0;
    bool passes = false, multipiece = false, neighbourHits = false, respondsNear = false;
    bool accepts = true, takes = true, actThrough = true, consumeInPreHit = false;
    bool bank = false, feeds = false;
    std::vector<Cover*>* group = nullptr;
    std::function<void(HitQueue&, HitSource&)> onHit;
};

// A tile that logs hits, jam offers and ticks. It logs no "pre" line, so a tile that refuses a hit
// leaves no trace in the log.
class RecordingTile : public PooledTile<RecordingTile> {
public:
    static RecordingTile* Make(Field& field, std::vector<std::string>& log, std::string name,
                               int32_t layer) {
        RecordingTile* t = Take();
        t->initializeTile(field);
        t->log = &log;
        t->name = std::move(name);
        t->layer = layer;
        // Tiles start out letting a hit through, unlike covers, so a test has to clear this to
        // make a tile block.
        t->passes = true;
        t->takesJam = false;
        t->jamPasses = false;
        return t;
    }
    void dispose() override {
        Tile::dispose();
        giveBack();
    }
    int32_t getLayer() const override { return layer; }
    bool willHitPassThrough(Field&) const override { return passes; }
    bool willAcceptJam() const override { return takesJam; }
    // Saying yes here only logs the offer; refusal is expressed earlier, through willAcceptJam().
    bool acceptJam(Field&) override {
        log->push_back(name + ":jam");
        return true;
    }
    bool isTransparentForJam() const override { return jamPasses; }
    bool applyHit(HitQueue&, EngineCell&, HitSource& hit) override {
        log->push_back(step(name, "hit", hit));
        return true;
    }
    void processTick(int32_t timestamp, Field&, const TileEventID& id) override {
        log->push_back(name + ":tick " + id.toString() + "@" + std::to_string(timestamp));
    }

    std::vector<std::string>* log = nullptr;
    std::string name;
    int32_t layer = 0;
    bool passes = true;
    bool takesJam = false;
    bool jamPasses = false;
};

// A chip that logs its hits and is destroyed by them (the chip base's outcome).
class RecordingChip : public FakeChip {
public:
    static RecordingChip* Make(std::vector<std::string>& log, std::string name) {
        RecordingChip* c = kestrel::FreeList<RecordingChip>::Shared().Take();
        c->initializeChip();
        c->solid = c->holdsSubchip = c->badGuy = c->coversFossil = c->blocksGum = c->blocksGrass =
            c->respondsNear = c->respondsSplash = false;
        c->swappable = c->matchable = c->acceptsHit = c->jamTransparent = c->reshufflable = true;
        c->falling = false;
        c->log = &log;
        c->name = std::move(name);
        c->capturable = true;
        c->onHit = nullptr;
        // Raised here and lowered in dispose(), so a chip that is not disposed leaves the count
        // one too high.
        ++Live;
        return c;
    }
    void dispose() override {
        releaseChip();
        onHit = nullptr;
        --Live;
        kestrel::FreeList<RecordingChip>::Shared().Give(this);
    }
    // A decaying chip takes no more hits, as the chip base's reactivity says.
    bool willAcceptHit(Field&, const HitSource&) const override {
        return acceptsHit && !isDecaying();
    }
    void preHit(HitQueue&, EngineCell&, HitSource& hit) override {
        log->push_back(step(name, "pre", hit));
    }
    bool applyHit(HitQueue& queue, EngineCell&, HitSource& hit) override {
        log->push_back(step(name, "hit", hit));
        // The callback runs before the destruction is resolved, so it still sees the chip as it
        // was when the hit arrived.
        if (onHit)
            onHit(hit);
        queue.resolveHitChipDestroy(this, hit);
        return true;
    }
    // Decay overrides the flag: a chip already on its way out is not captured, even with
    // capturable true.
    bool willBeCapturedByColorExplosion(const EngineColor*) const override {
        return capturable && !isDecaying();
    }

    std::vector<std::string>* log = nullptr;
    std::string name;
    bool capturable = true;
    std::function<void(HitSource&)> onHit;
};

// Not pooled: dispose() deletes the object, so it has to be created with new and must not be
// touched after disposal.
class RecordingPlate : public Plate {
public:
    RecordingPlate(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}
    void dispose() override { delete this; }
    // "cellhit" marks a hit that came through a cell beside the border, "hit" one aimed at the
    // border itself; the tests rely on the two words to tell these routes apart.
    void applyCellHit(Field&, HitSource& hit, EngineCell&) override {
        log.push_back(step(name, "cellhit", hit));
    }
    void applyHit(Field&, HitSource& hit) override { log.push_back(step(name, "hit", hit)); }
    void applyMatchOver(Field&, MatchGroup&) override { log.push_back(name + ":matchover"); }

    std::vector<std::string>& log;
    std::string name;
};

}  // namespace match3::testing
