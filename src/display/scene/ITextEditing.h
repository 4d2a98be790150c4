#pragma once
// The text editing operation over the stage, as the scene container sees it: while it is
// active, key events belong to it; a press on the stage stops it.

namespace kestrel {

class ITextEditing {
public:
    virtual ~ITextEditing() = default;
    virtual bool active() const = 0;
    virtual void stop() = 0;
};

}  // namespace kestrel
