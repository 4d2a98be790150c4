#pragma once
// Checks what a bundle's items say about each other once all are read: every ref leads to an
// item of the kind its field needs, no compound or group reaches itself, and no chain of
// compounds or of groups is deeper than a tag may nest (instancing a compound and requesting a
// group both walk such chains by recursion).

#include <cstdint>

#include "bundle/resource/BundleItems.h"
#include "display/resource/ResourceTag.h"

namespace kestrel {

class BundleStructureCheck {
public:
    // The longest chain of compounds, or of groups, below any item.
    static constexpr int32_t MaxNesting = ResourceTag::MaxNesting;

    static void Check(const BundleContent& content);
};

}  // namespace kestrel
