/*
 * Builds, reads and writes the record of a basket's cats. Read turns the stored numbers into
 * colours and passes them to Make, which checks them before it takes a record from the shared free
 * list; store writes numbers in the form Read expects. A slot's place in the list is its identity,
 * so empty slots stay in it as null.
 */
#include "match3/level/cover/CoverDataCatsBusket.h"

#include <limits>
#include <string>

#include "match3/level/Color.h"
#include "match3/level/LevelErrors.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

std::string key(size_t slot) {
    return "color" + std::to_string(slot + 1);
}

constexpr int32_t kColorless = -1;
}  // namespace

CoverDataCatsBusket* CoverDataCatsBusket::Make() {
    return kestrel::FreeList<CoverDataCatsBusket>::Shared().Take();
}

CoverDataCatsBusket* CoverDataCatsBusket::Make(const std::vector<const Color*>& colors) {
    const size_t n = colors.size() < NumSlots ? colors.size() : NumSlots;
    for (size_t k = 0; k < n; ++k) {
        const Color* c = colors[k];
        if (c && c != &Color::Colorless && !c->is_exact())
            throw LevelDataError("invalid_cat_color", "invalid cat color '" +
                                                          std::string(c->getName()) + "' in " +
                                                          key(k) +
                                                          ": a cat is an exact colour "
                                                          "or colorless");
    }
    // Taken only after the checks, so a bad colour can't leave a record outside the free list.
    CoverDataCatsBusket* d = kestrel::FreeList<CoverDataCatsBusket>::Shared().Take();
    d->colors_.assign(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(n));
    return d;
}

CoverDataCatsBusket* CoverDataCatsBusket::Read(kestrel::IRead& read) {
    std::vector<const Color*> colors(NumSlots, nullptr);
    for (size_t k = 0; k < NumSlots; ++k) {
        // The default is neither a colour index nor -1, so an absent key leaves the slot null, as
        // does any other negative number.
        const int32_t value = read.readInt(key(k), std::numeric_limits<int32_t>::min());
        if (value >= 0)
            colors[k] = &Color::Exact(value);
        else if (value == kColorless)
            colors[k] = &Color::Colorless;
    }
    return Make(colors);
}

void CoverDataCatsBusket::dispose() {
    colors_.clear();
    kestrel::FreeList<CoverDataCatsBusket>::Shared().Give(this);
}

std::string_view CoverDataCatsBusket::getID() const {
    return "catsbusket";
}

void CoverDataCatsBusket::store(kestrel::IStore& store) const {
    for (size_t k = 0; k < colors_.size(); ++k) {
        // Null slots are skipped but still counted: index 2, none, colourless is written as color1
        // = 2 and color3 = -1.
        const Color* c = colors_[k];
        if (c)
            store.storeInt(key(k), c == &Color::Colorless ? kColorless : c->exact_index());
    }
}

}  // namespace match3
