#pragma once
// An engine object that follows a cover (a missile flying at it, the missile launcher
// counting it): told when the cover leaves the field and when a moving kind changes cell.

namespace match3 {

class Cover;
class EngineCell;

class ICoverCapture {
public:
    virtual ~ICoverCapture() = default;
    virtual void onCoverDestroyed(Cover* cover) = 0;
    virtual void onCoverChangesCell(Cover* cover, EngineCell* fromCell, EngineCell* toCell) = 0;
};

// One record of a cover's capture list (singly linked, newest first). Pooled.
class CoverCaptureNode {
public:
    // Pushes a record at the head of the cover's list.
    static CoverCaptureNode* Make(Cover* cover, ICoverCapture* capture);
    void dispose();

    CoverCaptureNode* next = nullptr;
    Cover* cover = nullptr;
    ICoverCapture* capture = nullptr;
};

}  // namespace match3
