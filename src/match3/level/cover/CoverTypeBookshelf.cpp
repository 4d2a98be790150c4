/*
 * Interns bookshelves by level and closed state, so equal requests return the same object and can
 * be compared by address. Get checks the level, then builds the kind on its first request.
 */
#include "match3/level/cover/CoverTypeBookshelf.h"

#include <array>
#include <string>

#include "error/Error.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeBookshelf::CoverTypeBookshelf(int32_t level, bool closed)
    : CoverType(ID_BOOKSHELF), level_(level), closed_(closed) {}

const CoverTypeBookshelf& CoverTypeBookshelf::Get(int32_t level, bool closed) {
    if (level < 0 || level > MaxLevel)
        throw kestrel::Error("invalid bookshelf level " + std::to_string(level));
    // Never freed, so returned references stay valid. The slots start null, which the test below
    // relies on.
    static auto* table = new std::array<const CoverTypeBookshelf*, 2 * (MaxLevel + 1)>();
    // Two slots per level, closed first: level 3 closed is slot 6, open is slot 7, and level 10
    // open is 21, the last.
    const CoverTypeBookshelf*& slot = (*table)[static_cast<size_t>(level * 2 + (closed ? 0 : 1))];
    if (!slot)
        slot = new CoverTypeBookshelf(level, closed);
    return *slot;
}

int32_t CoverTypeBookshelf::getLayer() const {
    return CoverLayer::Bookshelf;
}

void CoverTypeBookshelf::getBounds(PieceBounds& out) const {
    out.left = 0;
    out.top = 0;
    out.right = 1;
    out.bottom = 1;
}

void CoverTypeBookshelf::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
    store.storeBoolean("closed", closed_);
}

}  // namespace match3
