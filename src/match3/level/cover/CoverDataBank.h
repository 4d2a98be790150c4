#pragma once
// The level of a bank.

#include "match3/level/cover/CoverDataLevelled.h"

namespace match3 {

class CoverDataBank final : public CoverDataLevelled<CoverDataBank> {
public:
    static constexpr const char* ID = "bank";

private:
    friend class kestrel::FreeList<CoverDataBank>;
    CoverDataBank() = default;
};

}  // namespace match3
