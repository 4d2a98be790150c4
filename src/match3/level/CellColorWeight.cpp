#include "match3/level/CellColorWeight.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

CellColorWeight* CellColorWeight::Make() {
    CellColorWeight* w = kestrel::FreeList<CellColorWeight>::Immortal().Take();
    w->weights.fill(0);
    return w;
}

CellColorWeight* CellColorWeight::Read(kestrel::IRead& read) {
    CellColorWeight* w = Make();
    try {
        if (!read.beginReadList("w"))
            return w;
        int32_t position = 0;
        while (read.beginReadListElement()) {
            const int32_t id = read.readInt("id", -1);
            const Color& color = id == -1 ? Color::Exact(position) : Color::Parse(id);
            w->weights[static_cast<size_t>(color.get_index())] = read.readInt("value", 0);
            read.endReadListElement();
            ++position;
        }
        read.endReadList();
    } catch (...) {
        w->dispose();
        throw;
    }
    return w;
}

CellColorWeight* CellColorWeight::makeEditableCopy() {
    return refs() == 1 ? this : clone();
}

CellColorWeight* CellColorWeight::clone() const {
    CellColorWeight* copy = Make();
    copy->weights = weights;
    return copy;
}

void CellColorWeight::store(kestrel::IStore& store) const {
    store.storeListBegin("w");
    for (const Color* color : Color::ALL) {
        store.storeListElementBegin();
        store.storeInt("id", color->id);
        store.storeInt("value", weights[static_cast<size_t>(color->get_index())]);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void CellColorWeight::dispose() {
    kestrel::FreeList<CellColorWeight>::Immortal().Give(this);
}

}  // namespace match3
