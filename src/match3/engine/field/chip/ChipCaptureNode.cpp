/*
 * Links a capture into its chip's list and recycles the link. dispose clears the node but leaves
 * the chip's list head alone, so it must be unlinked first.
 */
#include "match3/engine/field/chip/ChipCaptureNode.h"

#include "match3/engine/field/chip/Chip.h"
#include "utils/FreeList.h"

namespace match3 {

ChipCaptureNode* ChipCaptureNode::Make(Chip* chip, IChipCapture* capture) {
    ChipCaptureNode* node = kestrel::FreeList<ChipCaptureNode>::Immortal().Take();
    node->chip = chip;
    node->capture = capture;
    node->next = chip->captureNode;
    chip->captureNode = node;
    return node;
}

void ChipCaptureNode::dispose() {
    next = nullptr;
    chip = nullptr;
    capture = nullptr;
    kestrel::FreeList<ChipCaptureNode>::Immortal().Give(this);
}

}  // namespace match3
