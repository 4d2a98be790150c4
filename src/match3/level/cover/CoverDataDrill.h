#pragma once
// The count of a drill and its priority, its order among the drills of its colour. Every
// drill template carries one. Pooled: Make takes a record from the class's free list,
// dispose puts it back.

#include <cstdint>

#include "match3/level/cover/CoverData.h"

namespace kestrel {
class IRead;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverDataDrill : public CoverData {
public:
    static CoverDataDrill* Make(int32_t count, int32_t priority);
    // "count" and "priority" (both default 0).
    static CoverDataDrill* Read(kestrel::IRead& read);

    void dispose() override;
    // "drill".
    std::string_view getID() const override;
    // "count", then "priority".
    void store(kestrel::IStore& store) const override;
    CoverDataDrill* clone() const { return Make(count, priority); }

    int32_t count = 0;
    int32_t priority = 0;

private:
    friend class kestrel::FreeList<CoverDataDrill>;
    CoverDataDrill() = default;
};

}  // namespace match3
