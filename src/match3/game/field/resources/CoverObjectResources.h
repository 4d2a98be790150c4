#pragma once
// The shared instances of one single-cell cover kind by level and variant, probed without
// messages: level L is the family base_L_1, base_L_2, ... when base_L_1 exists, else the one
// picture base_L; the first level with neither ends the levels.

#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

class ResourceBuilder;

class CoverObjectResources {
public:
    explicit CoverObjectResources(std::string base);

    void initialize(ResourceBuilder& builder);

    const std::string& base() const { return base_; }

    // Level 1 first; each level is a non-empty list of variants.
    std::vector<std::vector<kestrel::DisplayObjectRef>> views;

private:
    std::string base_;
};

}  // namespace match3
