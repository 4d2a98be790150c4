/*
 * Moves an entry between the free list, its owner and the archive, with the engine move optional
 * throughout.
 */
#include "match3/replay/ReplayMove.h"

namespace match3 {

ReplayMove* ReplayMove::Make(int32_t timestamp, EngineMovePtr move) {
    ReplayMove* m = kestrel::FreeList<ReplayMove>::Shared().Take();
    m->timestamp = timestamp;
    m->move_ = std::move(move);
    return m;
}

ReplayMove* ReplayMove::Read(kestrel::IRead& read) {
    int32_t t = read.readInt("t", 0);
    EngineMovePtr move;
    if (read.beginReadObject("move")) {
        move = EngineMove::Parse(read);
        read.endReadObject();
    }
    return Make(t, std::move(move));
}

ReplayMove* ReplayMove::clone() const {
    // An entry whose move was taken, or never present, copies as a timestamp alone.
    return Make(timestamp, move_ ? move_->clone() : nullptr);
}

void ReplayMove::dispose() {
    // Released now, since a pooled entry is not destroyed and would otherwise keep its move until
    // reused.
    move_.reset();
    timestamp = 0;
    kestrel::FreeList<ReplayMove>::Shared().Give(this);
}

void ReplayMove::store(kestrel::IStore& store) const {
    store.storeInt("t", timestamp);
    if (move_) {
        store.storeObjectBegin("move");
        move_->serialize(store);
        store.storeObjectEnd();
    }
}

}  // namespace match3
