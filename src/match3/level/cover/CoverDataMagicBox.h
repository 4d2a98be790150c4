#pragma once
// The level of a magic box.

#include "match3/level/cover/CoverDataLevelled.h"

namespace match3 {

class CoverDataMagicBox final : public CoverDataLevelled<CoverDataMagicBox> {
public:
    static constexpr const char* ID = "magicbox";

private:
    friend class kestrel::FreeList<CoverDataMagicBox>;
    CoverDataMagicBox() = default;
};

}  // namespace match3
