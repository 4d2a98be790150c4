/*
 * Keeps a cell's covers as a linked list ordered by layer and combines their single answers into
 * one for the cell. Some questions need every cover to agree and are true for an empty stack;
 * others look for one cover that says yes and are false for an empty stack. Several of the latter
 * also stop at a cover that blocks access to those below it, so the order of the list decides the
 * result. put and extract keep the links, the cover's cell and the field's hooks in step.
 */
#include "match3/engine/field/cover/CoverSet.h"

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"

namespace match3 {

void CoverSet::put(Field& field, Cover* cover) {
    Match3Engine::Assert(cover->cell == nullptr, "cover must not be in cell");
    const int32_t layer = cover->getLayer();
    // Walks the address of the pointer to change, so inserting at the top needs no special case.
    // With layers 10 and 30 in the stack, layer 20 stops at the next pointer of the cover on 10,
    // and that pointer is redirected.
    Cover** link = &top;
    while (*link && (*link)->getLayer() < layer)
        link = &(*link)->next;
    // Checked before anything is written, so a refused cover keeps its state and the stack stays
    // as it was.
    if (*link && (*link)->getLayer() == layer) {
        throw EngineError("duplicate_cover", "Duplicate cover on layer " + std::to_string(layer),
                          "EngineInternalError");
    }
    cover->next = *link;
    *link = cover;
    // The cover is fully linked before its hooks run, so they can use its cell and find it in the
    // stack. It hears of being added first and of becoming active second.
    cover->cell = &cell_;
    field.onCoverPut(layer);
    cover->onAfterAddedToField(field);
    if (cell_.active)
        cover->onBecomesActive(field);
}

void CoverSet::extract(Field& field, Cover* cover) {
    Match3Engine::Assert(cover->cell == &cell_, "cover must be in this cell");
    // The reverse of put: the hooks run while the cover is still linked and knows its cell, and
    // only then is it taken out.
    if (cell_.active)
        cover->onBecomesInactive(field);
    cover->onBeforeRemovedFromField(field);
    for (Cover** link = &top; *link; link = &(*link)->next) {
        if (*link == cover) {
            *link = cover->next;
            break;
        }
    }
    // put asserts that the cell is null, so clearing it here is what allows the cover to be placed
    // again.
    cover->next = nullptr;
    cover->cell = nullptr;
}

bool CoverSet::canSeeThroughAll(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->canSeeThrough(field))
            return false;
    }
    return true;
}

// Each cover is asked before its own blocking is looked at, so a cover that lets nothing through
// can still take the hit itself while hiding those below.
bool CoverSet::willTakeNeighborHit(Field& field, const HitSource& hit) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->willTakeNeighborHit(field, hit))
            return true;
        if (!c->canActThrough(field))
            return false;
    }
    return false;
}

bool CoverSet::doesAllowSpecialGeneration(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->doesAllowSpecialGeneration() || !c->canSeeThrough(field))
            return false;
    }
    return true;
}

bool CoverSet::canGrowGrassThrough(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->canGrowGrassThrough(field))
            return false;
    }
    return true;
}

void CoverSet::reset() {
    Cover* cover = top;
    // The stack already reads as empty while its covers are disposed. The removal hooks that
    // extract calls do not run here.
    top = nullptr;
    while (cover) {
        // Saved first, because dispose may give the cover back to a pool and its links can no
        // longer be relied on.
        Cover* next = cover->next;
        cover->next = nullptr;
        cover->cell = nullptr;
        cover->dispose();
        cover = next;
    }
}

Cover* CoverSet::find(int32_t layer) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->getLayer() == layer)
            return c;
    }
    return nullptr;
}

bool CoverSet::stackIsAnyBlocker() const {
    for (Cover* c = top; c; c = c->next) {
        if (c->isBlocker())
            return true;
    }
    return false;
}

bool CoverSet::isHoldingChip() const {
    for (Cover* c = top; c; c = c->next) {
        if (c->isHoldingChip())
            return true;
    }
    return false;
}

bool CoverSet::stackCanAccessThroughAll(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->canActThrough(field))
            return false;
    }
    return true;
}

// Stricter than willAcceptHit: here every cover must accept the hit and let action through, while
// there one accepting cover within reach is enough.
bool CoverSet::stackCanMatchThroughAll(Field& field, const HitSource& hit) const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->canActThrough(field) || !c->willAcceptHit(field, hit))
            return false;
    }
    return true;
}

// A cover that already holds a chip refuses another, even if it can be acted through.
bool CoverSet::stackCanTakeChip(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->isHoldingChip() || !c->canActThrough(field))
            return false;
    }
    return true;
}

bool CoverSet::willRespondToNearMatch(Field& field, const EngineColor* color) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->willRespondToNearMatch(field, color))
            return true;
        if (!c->canActThrough(field))
            return false;
    }
    return false;
}

bool CoverSet::willRespondToSuperchargeSplash(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->willRespondToSuperchargeSplash(field))
            return true;
        if (!c->canActThrough(field))
            return false;
    }
    return false;
}

// If the top cover refuses but lets both action and the hit through, the second is asked and its
// yes counts. If the top one stops either, the answer is false, whatever lies below.
bool CoverSet::willAcceptHit(Field& field, const HitSource& hit) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->willAcceptHit(field, hit))
            return true;
        if (!c->canActThrough(field) || !c->willHitPassThrough(field))
            return false;
    }
    return false;
}

bool CoverSet::willHitPassThrough(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->willHitPassThrough(field) || !c->canActThrough(field))
            return false;
    }
    return true;
}

bool CoverSet::isTransparentForJam() const {
    for (Cover* c = top; c; c = c->next) {
        if (!c->isTransparentForJam())
            return false;
    }
    return true;
}

bool CoverSet::doesAnyBlockGum(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->doesBlockGum(field))
            return true;
    }
    return false;
}

bool CoverSet::doesAnyBlockGrass(Field& field) const {
    for (Cover* c = top; c; c = c->next) {
        if (c->doesBlockGrass(field))
            return true;
    }
    return false;
}

// The next link is read after the hook returns. A hook must therefore not extract its own cover,
// since extract clears next and the covers below would miss the call. The same holds for the three
// walks that follow.
void CoverSet::onTurnBegins(Field& field) {
    for (Cover* c = top; c; c = c->next)
        c->onTurnBegins(field);
}

void CoverSet::onPreMove(Field& field) {
    for (Cover* c = top; c; c = c->next)
        c->onPreMove(field);
}

void CoverSet::onBecomesActive(Field& field) {
    for (Cover* c = top; c; c = c->next)
        c->onBecomesActive(field);
}

void CoverSet::onBecomesInactive(Field& field) {
    for (Cover* c = top; c; c = c->next)
        c->onBecomesInactive(field);
}

}  // namespace match3
