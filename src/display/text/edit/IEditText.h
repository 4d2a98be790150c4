#pragma once
// An editor that lets the player type into a Text over the host's text-entry overlay. The
// label comes from the caller and is not used by the editors.

#include <memory>
#include <string>

#include "display/text/edit/ITextEditCallback.h"

namespace kestrel {

class Text;

class IEditText {
public:
    virtual ~IEditText() = default;
    // Ends any editing in progress (its callback gets onEditClosed) and starts editing text.
    virtual void start(Text& text, const std::string& label,
                       std::shared_ptr<ITextEditCallback> callback) = 0;
    // Ends the editing in progress, if any, with onEditClosed.
    virtual void stop() = 0;
    virtual bool is_active() const = 0;
};

}  // namespace kestrel
