#pragma once
// An invisible holder that keeps a tag's resources requested while it lives, so the symbol
// shown inside it becomes visible when its atlases are ready. It draws, hits and bounds
// nothing of its own; its children do. The request goes with dispose (or with its end, if it
// is dropped undisposed).

#include <memory>

#include "display/resource/ResourceTag.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class LoaderObject : public DisplayObject {
public:
    const std::shared_ptr<ResourceTag>& tag() const { return tag_; }
    void dispose() override;

protected:
    // A null tag holds no request.
    explicit LoaderObject(std::shared_ptr<ResourceTag> tag);
    ~LoaderObject() override;
    friend class DisplayObject;

private:
    void releaseRequest();

    std::shared_ptr<ResourceTag> tag_;
    bool requested_ = false;
};

}  // namespace kestrel
