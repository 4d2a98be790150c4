#pragma once
// The shape shared by cover data records that hold one level ("level", default 0): the
// aquarium, the bank and the magic box. Kind is the concrete record class, which names its
// data id as ID. Pooled: Make takes a record from the kind's free list, dispose resets it
// and puts it back.

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverData.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

template <class Kind>
class CoverDataLevelled : public CoverData {
public:
    static Kind* Make(int32_t level) {
        Kind* d = pool().Take();
        d->level_ = level;
        return d;
    }
    static Kind* Read(kestrel::IRead& read) { return Make(read.readInt("level", 0)); }

    void dispose() override {
        level_ = 0;
        pool().Give(static_cast<Kind*>(this));
    }
    std::string_view getID() const override { return Kind::ID; }
    void store(kestrel::IStore& store) const override { store.storeInt("level", level_); }
    Kind* clone() const { return Make(level_); }

    int32_t level() const { return level_; }

private:
    static kestrel::FreeList<Kind>& pool() {
        static kestrel::FreeList<Kind> list;
        return list;
    }
    int32_t level_ = 0;
};

}  // namespace match3
