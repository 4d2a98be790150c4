#pragma once
// The level of a magic box. Pooled: Make takes a record from the
// class's free list, dispose resets it and puts it back.

#include <cstdint>

#include "match3/level/cover/CoverData.h"

namespace kestrel {
class IRead;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverDataMagicBox : public CoverData {
public:
    static CoverDataMagicBox* Make(int32_t level);
    // "level" (default 0).
    static CoverDataMagicBox* Read(kestrel::IRead& read);

    void dispose() override;
    // "magicbox".
    std::string_view getID() const override;
    // "level".
    void store(kestrel::IStore& store) const override;
    CoverDataMagicBox* clone() const { return Make(level_); }

    int32_t level() const { return level_; }

private:
    friend class kestrel::FreeList<CoverDataMagicBox>;
    CoverDataMagicBox() = default;
    int32_t level_ = 0;
};

}  // namespace match3
