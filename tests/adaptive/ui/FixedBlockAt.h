#pragma once
// Test helper: a fixed block with all its edges and its content scale set.

#include <memory>

#include "adaptive/layout/FixedBlock.h"

namespace kestrel::testsupport {

inline std::shared_ptr<FixedBlock> FixedBlockAt(DisplayObject* rcs, double left, double top,
                                                double right, double bottom, double scale) {
    auto b = std::make_shared<FixedBlock>(rcs);
    b->setLeft(left);
    b->setTop(top);
    b->setRight(right);
    b->setBottom(bottom);
    b->setScale(scale);
    return b;
}

}  // namespace kestrel::testsupport
