#pragma once
// The unit of save exchange between the local slots, the cloud and the merge: whose save it
// is, the cloud state it descends from, its hash and its save bytes. A plain record that
// travels inside promise results as a native object; whoever keeps one copies it.
//
// A snapshot whose parent hash equals its hash has not changed since it was read from or
// committed to the cloud.

#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace match3 {

class PlayerStateSnapshot final : public kestrel::Object {
public:
    std::optional<std::string> uid;
    // None or the empty text when the save descends from no cloud state.
    std::optional<std::string> parentHash;
    std::optional<std::string> hash;
    // Save bytes; none means that there is no save.
    std::optional<kestrel::ByteArray> data;

    static constexpr const char* ClassName = "match3::PlayerStateSnapshot";
    std::string className() const override { return ClassName; }

    // The snapshot a promise resolved with; raises kestrel::Error when the value holds none.
    static std::shared_ptr<PlayerStateSnapshot> From(const kestrel::Value& value);
    kestrel::Value toValue() const;
};

}  // namespace match3
