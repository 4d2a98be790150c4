/*
 * Runs the life of a cover from pool to removal: fresh state, placement in a cell's stack, timed
 * protection, delayed destruction and the list of captures that follow it. Timed steps go through
 * queueTick into the engine's event queue and come back in processTick, which tells them apart by
 * their id. A normal destruction has two stages: destroy marks the cover and locks its cell, and
 * the DestroyID tick later takes it out of the stack and disposes it. destroyInstantly does both
 * at once.
 */
#include "match3/engine/field/cover/Cover.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverEventID.h"
#include "match3/engine/field/cover/EventCover.h"
#include "match3/engine/field/cover/ICoverCapture.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

// Ticks are matched by the address of these objects and not by their text, so an event must be
// queued with the object itself; a copy with the same name would match no branch.
const CoverEventID Cover::ProtectionEndID{"protectionEnd"};
const CoverEventID Cover::DestroyID{"destroy"};

// Pushes the node at the head, so the latest capture is told first. Duplicates are not checked: a
// capture added twice is told twice.
CoverCaptureNode* CoverCaptureNode::Make(Cover* cover, ICoverCapture* capture) {
    CoverCaptureNode* node = kestrel::FreeList<CoverCaptureNode>::Immortal().Take();
    node->cover = cover;
    node->capture = capture;
    node->next = cover->captureNode;
    cover->captureNode = node;
    return node;
}

void CoverCaptureNode::dispose() {
    cover = nullptr;
    capture = nullptr;
    next = nullptr;
    kestrel::FreeList<CoverCaptureNode>::Immortal().Give(this);
}

void Cover::initializeCover(Field& field) {
    decayTimestamp = 0;
    protectionEndTimestamp = 0;
    // A timestamp of 0 or more means destroyed, so the unset value has to be negative.
    destroyTimestamp = -1;
    protectionSpawn = false;
    added_to_score = false;
    next = nullptr;
    cell = nullptr;
    captureNode = nullptr;
    tagged = Tagged::Reset(tagged);
    // This is a virtual call, so a kind's override runs before its Make has set the kind's own
    // fields.
    onSyncToField(field);
}

void Cover::dispose() {
    CoverCaptureNode* node = captureNode;
    // The list is detached before the callbacks run, so a capture that calls removeCapture from
    // its callback finds an empty list and cannot free a node this loop still holds.
    captureNode = nullptr;
    while (node) {
        // The next node is read first because disposing a node clears its link.
        CoverCaptureNode* following = node->next;
        node->capture->onCoverDestroyed(this);
        node->dispose();
        node = following;
    }
    cell = nullptr;
    tagged = Tagged::Reset(tagged);
}

void Cover::removeCapture(ICoverCapture* capture) {
    // Walking the address of each link lets the head be unlinked like any other node. The walk
    // goes on after a match, so it drops every entry of that capture.
    CoverCaptureNode** link = &captureNode;
    while (*link) {
        CoverCaptureNode* node = *link;
        if (node->capture == capture) {
            *link = node->next;
            node->dispose();
        } else {
            link = &node->next;
        }
    }
}

void Cover::addCapture(ICoverCapture* capture) {
    CoverCaptureNode::Make(this, capture);
}

bool Cover::applyHit(HitQueue&, EngineCell&, HitSource&) {
    return false;
}

void Cover::queueTick(Field& field, int32_t timestamp, const CoverEventID& id) {
    field.engine().queueEvent(timestamp, EventCover::Make(this, id));
}

void Cover::processTick(int32_t, Field& field, const CoverEventID& id) {
    if (&id == &DestroyID) {
        protectionEndTimestamp = 0;
        // The cell is invalidated while the cover still knows it, and dispose comes last because a
        // kind's override may hand the object back to its pool.
        if (cell)
            field.invalidateCell(*cell);
        field.listener().onCoverDecays(this);
        extractFromCell(field);
        dispose();
    } else if (&id == &ProtectionEndID) {
        protectionEndTimestamp = 0;
        protectionSpawn = false;
        if (cell)
            field.invalidateCell(*cell);
    }
}

void Cover::protect(Field& field, int32_t time) {
    // The end is exclusive: protecting for 50 at time 100 covers 100 to 149, and at 150 hits pass
    // again.
    protectionEndTimestamp = field.engine().timestamp() + time;
    queueTick(field, protectionEndTimestamp, ProtectionEndID);
}

void Cover::protectAll(Field& field, int32_t time) {
    if (!is_multipiece()) {
        protect(field, time);
        return;
    }
    // One scratch list for every call: protecting does not start another protectAll.
    static std::vector<Cover*> pieces;
    pieces.clear();
    enumerate_pieces(field, pieces);
    for (Cover* piece : pieces)
        piece->protect(field, time);
    pieces.clear();
}

void Cover::protectSpawn(Field& field, int32_t time) {
    protect(field, time);
    protectionSpawn = true;
}

void Cover::destroyInstantly(Field& field) {
    field.listener().onCoverDestroyed(this, 0);
    field.listener().onCoverDecays(this);
    if (cell)
        field.invalidateCell(*cell);
    extractFromCell(field);
    dispose();
}

void Cover::destroy(Field& field, int32_t delay) {
    // A second call changes nothing, so the first delay stands.
    if (isDestroyed())
        return;
    const int32_t now = field.engine().timestamp();
    decayTimestamp = now + delay;
    // One past the decay time keeps the cover protected during the decay tick itself. With now 100
    // and delay 30 it decays at 130 and is protected through 130.
    protectionEndTimestamp = decayTimestamp + 1;
    field.listener().onCoverDestroyed(this, decayTimestamp);
    if (cell)
        field.lockCell(*cell, delay);
    queueTick(field, decayTimestamp, DestroyID);
    // Set after the listener and the cell lock, so isDestroyed is still false while those run, and
    // before the cell is invalidated.
    destroyTimestamp = now;
    if (cell)
        field.invalidateCell(*cell);
}

void Cover::putInto(Field& field, EngineCell& target) {
    if (cell == &target)
        return;
    // A cover moves between cells only by being extracted first; otherwise it would be linked into
    // two stacks through its single next pointer.
    Match3Engine::Assert(cell == nullptr, "must not be in cell");
    target.covers.put(field, this);
}

void Cover::extractFromCell(Field& field) {
    if (cell)
        cell->covers.extract(field, this);
}

bool Cover::willAcceptHit(Field& field, const HitSource& hitSource) const {
    return !isProtectedAt(field.engine().timestamp(), hitSource) && !isDestroyed();
}

bool Cover::isProtectedAt(int32_t timestamp, const HitSource& hitSource) const {
    // Spawn protection also stops hits that ignore ordinary protection.
    return protectionEndTimestamp > timestamp &&
           (protectionSpawn || !hitSource.isIgnoreProtection());
}

void Cover::onTurnBegins(Field& field) {
    // The sync comes first because it clears per-turn state that onPreMove may set again, as
    // CoverBound does with its mark.
    onSyncToField(field);
    onPreMove(field);
}

void Cover::onSyncToField(Field&) {
    protectionEndTimestamp = 0;
    protectionSpawn = false;
    tagged = Tagged::Reset(tagged);
}

std::string Cover::getID() const {
    throw EngineError("no_cover_id", "Cover doesn't have associated id", "EngineInternalError");
}

std::string Cover::getDescription() const {
    throw kestrel::Error("no description for " + className());
}

std::string Cover::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void Cover::onChangesCell(Field&, EngineCell* fromCell, EngineCell* toCell) {
    for (CoverCaptureNode* node = captureNode; node;) {
        // Read ahead so that a capture may remove itself during the callback.
        CoverCaptureNode* following = node->next;
        node->capture->onCoverChangesCell(this, fromCell, toCell);
        node = following;
    }
}

}  // namespace match3
