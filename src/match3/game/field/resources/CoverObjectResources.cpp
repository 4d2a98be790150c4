/*
 * Collects cover pictures by probing names made from the base, a level and a variant.
 */
#include "match3/game/field/resources/CoverObjectResources.h"

#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

CoverObjectResources::CoverObjectResources(std::string base) : base_(std::move(base)) {}

void CoverObjectResources::initialize(ResourceBuilder& builder) {
    for (int32_t level = 1;; ++level) {
        const std::string name = base_ + "_" + std::to_string(level);
        std::vector<kestrel::DisplayObjectRef> variants;
        for (int32_t variant = 1;; ++variant) {
            auto view = builder.createObjectIfExists(name + "_" + std::to_string(variant));
            if (!view)
                break;
            variants.push_back(std::move(view));
        }
        // For a base X, X_1_1 and X_1_2 give level 1 two variants, and X_2 alone gives level 2
        // one. If neither X_3_1 nor X_3 exists, loading ends with two levels, level L at index L -
        // 1.
        if (variants.empty()) {
            auto single = builder.createObjectIfExists(name);
            if (!single)
                return;
            variants.push_back(std::move(single));
        }
        views.push_back(std::move(variants));
    }
}

}  // namespace match3
