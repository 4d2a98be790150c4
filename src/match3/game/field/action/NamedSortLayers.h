#pragma once
// The sort layers that effect scripts name: setLayer's word and the "@" part of a particle
// placement. "same" stands for the owner's primary view's layer at the moment of building,
// which the caller reads (SameAsOwner); "+parent" and "-parent" are the layers drawn right
// after and right before the parent view.

#include <cstdint>
#include <optional>
#include <string_view>

namespace match3 {

class NamedSortLayers {
public:
    // What Find gives for "same".
    static constexpr int32_t SameAsOwner = INT32_MIN;
    // The layer of a placement without a layer word.
    static constexpr int32_t DefaultParticleLayer = 500;

    // The layer of the name (case matters); none for any other text.
    static std::optional<int32_t> Find(std::string_view name);
};

}  // namespace match3
