#pragma once
// The level of an aquarium; 0 stands for an aquarium without limit.

#include "match3/level/cover/CoverDataLevelled.h"

namespace match3 {

class CoverDataAquarium final : public CoverDataLevelled<CoverDataAquarium> {
public:
    static constexpr const char* ID = "aquarium";

private:
    friend class kestrel::FreeList<CoverDataAquarium>;
    CoverDataAquarium() = default;
};

}  // namespace match3
