#pragma once
// The player object read from another account's save (with that account's token); null when
// that account has no save.

#include <string>

#include "data/Value.h"

namespace match3 {

class SaveSnapshot final : public kestrel::Object {
public:
    kestrel::Value data = kestrel::Value(nullptr);

    static constexpr const char* ClassName = "match3::SaveSnapshot";
    std::string className() const override { return ClassName; }
};

}  // namespace match3
