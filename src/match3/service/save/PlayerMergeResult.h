#pragma once
// The outcome of a merge: the direction followed ("mine": onto the local save, "their": onto
// the remote one) and the merged player object, null when the scripts changed nothing. It
// travels inside promise results as a native object.

#include <memory>
#include <string>

#include "data/Value.h"

namespace match3 {

class PlayerMergeResult final : public kestrel::Object {
public:
    static constexpr const char* Mine = "mine";
    static constexpr const char* Their = "their";

    PlayerMergeResult(std::string selection, kestrel::Value playerData)
        : selection(std::move(selection)), playerData(std::move(playerData)) {}

    std::string className() const override { return "PlayerMergeResult"; }

    // The result a promise resolved with; raises kestrel::Error when the value holds none.
    static std::shared_ptr<PlayerMergeResult> From(const kestrel::Value& value);

    std::string selection;
    kestrel::Value playerData;
};

}  // namespace match3
