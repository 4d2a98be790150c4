#pragma once
// Told how an editing of a text ended: exactly one of the three operations is called for each
// editing that started. The editors never change the text; applying the result is the
// callback owner's business.

#include <string>

namespace kestrel {

class ITextEditCallback {
public:
    virtual ~ITextEditCallback() = default;
    // The player confirmed; the field's plain text.
    virtual void onEditCompleted(const std::string& text) = 0;
    // The player cancelled, or the text belonged to no scene.
    virtual void onEditCanceled() = 0;
    // Any other end (a press elsewhere, lost focus, the text left its scene, stop, a newer
    // editing); the field's plain text at that moment.
    virtual void onEditClosed(const std::string& text) = 0;
};

}  // namespace kestrel
