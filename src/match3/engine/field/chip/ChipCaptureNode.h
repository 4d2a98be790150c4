#pragma once
// One link of a chip's capture list, newest first. Pooled.

namespace match3 {

class Chip;
class IChipCapture;

class ChipCaptureNode {
public:
    // A node for the capture, pushed at the head of the chip's list.
    static ChipCaptureNode* Make(Chip* chip, IChipCapture* capture);
    // Forgets chip and capture and goes back to the free list.
    void dispose();

    ChipCaptureNode* next = nullptr;
    Chip* chip = nullptr;
    IChipCapture* capture = nullptr;
};

}  // namespace match3
