#pragma once
// Shows an animated number in a text: every frame the text is updated, the number's rendered
// value truncated to a 32-bit integer is written when it changed. Pooled: Make takes a
// controller from its pool; the text's disposal (or dispose) gives it back.

#include <cstdint>
#include <limits>

#include "display/tree/DisplayObject.h"
#include "fx/props/NumberProperty.h"

namespace kestrel {

class Text;
class TextFieldCounterUpdater;
template <class T>
class FreeList;

class TextFieldCounterController final {
public:
    // A counter over the text. When the text spells an integer exactly ("12", "-5") the
    // number starts there and the text is left alone; otherwise the number starts at 0 and
    // the first update writes "0". A null text raises "TextFieldCounterController text is
    // null", a disposed one "TextFieldCounterController text is disposed".
    static TextFieldCounterController* Make(Text* object);

    TextFieldCounterController(const TextFieldCounterController&) = delete;
    TextFieldCounterController& operator=(const TextFieldCounterController&) = delete;

    // Writes the number into the text when it changed.
    void prerender();
    bool isAlive() const { return number.hasLayers(); }
    // Detaches the updater, resets the number to 0, forgets the text and goes back to the
    // pool. Raises "double free" for a controller already back in it.
    void dispose();

    Text* object() const { return object_; }
    // NaN while the text holds no number the counter wrote or took over.
    double lastNumber() const { return lastNumber_; }

    NumberProperty number{0};

private:
    friend class FreeList<TextFieldCounterController>;
    TextFieldCounterController();
    ~TextFieldCounterController();

    Text* object_ = nullptr;
    double lastNumber_ = std::numeric_limits<double>::quiet_NaN();
    DisplayRef<TextFieldCounterUpdater> updater_;
};

}  // namespace kestrel
