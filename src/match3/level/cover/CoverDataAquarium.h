#pragma once
// The level of an aquarium; 0 stands for an aquarium without limit. Pooled: Make takes a record
// from the class's free list, dispose resets it and puts it back.

#include <cstdint>

#include "match3/level/cover/CoverData.h"

namespace kestrel {
class IRead;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverDataAquarium : public CoverData {
public:
    static CoverDataAquarium* Make(int32_t level);
    // "level" (default 0).
    static CoverDataAquarium* Read(kestrel::IRead& read);

    void dispose() override;
    // "aquarium".
    std::string_view getID() const override;
    // "level".
    void store(kestrel::IStore& store) const override;
    CoverDataAquarium* clone() const { return Make(level_); }

    int32_t level() const { return level_; }

private:
    friend class kestrel::FreeList<CoverDataAquarium>;
    CoverDataAquarium() = default;
    int32_t level_ = 0;
};

}  // namespace match3
