#include "match3/replay/ReplayMove.h"

namespace match3 {

ReplayMove* ReplayMove::Make(int32_t timestamp, EngineMovePtr move) {
    ReplayMove* m = kestrel::FreeList<ReplayMove>::Shared().Take();
    m->timestamp = timestamp;
    m->move = std::move(move);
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
    return Make(timestamp, move ? move->clone() : nullptr);
}

void ReplayMove::dispose() {
    move.reset();
    kestrel::FreeList<ReplayMove>::Shared().Give(this);
}

void ReplayMove::store(kestrel::IStore& store) const {
    store.storeInt("t", timestamp);
    if (move) {
        store.storeObjectBegin("move");
        move->serialize(store);
        store.storeObjectEnd();
    }
}

}  // namespace match3
