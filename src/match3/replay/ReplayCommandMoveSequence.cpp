/*
 * Stores, reads, copies and recycles a sequence of moves; the moves are raw pointers that this
 * object must dispose.
 */
#include "match3/replay/ReplayCommandMoveSequence.h"

namespace match3 {

ReplayCommandMoveSequence* ReplayCommandMoveSequence::Make() {
    return kestrel::FreeList<ReplayCommandMoveSequence>::Shared().Take();
}

ReplayCommandPtr ReplayCommandMoveSequence::Read(kestrel::IRead& read) {
    // Owned before reading starts, so if a move fails to parse, the command and the moves added so
    // far are disposed.
    ReplayCommandPtr command(Make());
    command->read(read);
    return command;
}

void ReplayCommandMoveSequence::read(kestrel::IRead& read) {
    // Without a "moves" list the sequence stays empty.
    if (!read.beginReadList("moves"))
        return;
    while (read.beginReadListElement()) {
        addMove(ReplayMove::Read(read));
        read.endReadListElement();
    }
    read.endReadList();
}

void ReplayCommandMoveSequence::dispose() {
    // Make does not clear the moves, so the object has to be empty before it goes back to the free
    // list.
    while (!moves_.empty()) {
        moves_.back()->dispose();
        moves_.pop_back();
    }
    kestrel::FreeList<ReplayCommandMoveSequence>::Shared().Give(this);
}

ReplayCommandPtr ReplayCommandMoveSequence::clone() const {
    ReplayCommandMoveSequence* copy = Make();
    for (const ReplayMove* m : moves_)
        copy->addMove(m->clone());
    return ReplayCommandPtr(copy);
}

void ReplayCommandMoveSequence::store(kestrel::IStore& store) const {
    ReplayCommand::store(store);
    store.storeListBegin("moves");
    for (const ReplayMove* m : moves_) {
        store.storeListElementBegin();
        m->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

}  // namespace match3
