#pragma once
// A change the server prepared for the account's player data: the scripts apply `data` (a
// parsed JSON object) themselves and acknowledge the patch by its hash.

#include <string>

#include "data/Value.h"

namespace match3 {

class SavePatch final : public kestrel::Object {
public:
    std::string hash;
    kestrel::Value data = kestrel::Value(nullptr);

    static constexpr const char* ClassName = "match3::SavePatch";
    std::string className() const override { return ClassName; }
};

}  // namespace match3
