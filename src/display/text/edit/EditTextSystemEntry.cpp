/*
 * Lays an overlay control over a text's on-screen box, with the text itself hidden meanwhile. A
 * start computes the control's box, font size and offset once, from the text's native field and
 * global transform; nothing moves or refits it later. A non-null text_ marks an editing in
 * progress, and the event handlers test it first or go through close, which does. Each way of
 * ending goes through finish, which clears the state before the callback is told.
 */
#include "display/text/edit/EditTextSystemEntry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "display/scene/Scene.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "math/Point2D.h"

namespace kestrel {

EditTextSystemEntry::EditTextSystemEntry(platform::IStage& stage)
    : stage_(stage), overlay_(stage.textEntryOverlay()) {
    // Registered for the editor's whole life, so frames also arrive while nothing is edited;
    // onStageFrame then does nothing.
    stage_.addListener(this);
}

EditTextSystemEntry::~EditTextSystemEntry() {
    stage_.removeListener(this);
    try {
        close();
    } catch (const std::exception& error) {
        Log.error("text", "Closing the text editing failed: $(error)", Value(error.what()));
    }
}

void EditTextSystemEntry::start(Text& text, const std::string&,
                                std::shared_ptr<ITextEditCallback> callback) {
    if (!callback)
        throw Error("Text editing needs a callback");
    // Comes after the null check, so a call without a callback does not end the running editing.
    close();
    if (!overlay_) {
        Log.warning("text", "Text editing is not available: the stage has no text-entry overlay");
        callback->onEditCanceled();
        return;
    }
    if (!text.scene()) {
        callback->onEditCanceled();
        return;
    }
    const platform::TextField* source = text.getNativeTextField();
    const Matrix2D& m = text.getGlobalTransform();
    Point2D p1, p2;
    m.transformPoint(0, 0, p1);
    // Opposite corners of the box in scene pixels. A mirrored text can swap them, hence the
    // absolute differences and minimums below: x values of 300 and 100 give a width of 200
    // starting at 100.
    m.transformPoint(source->width(), source->height(), p2);

    platform::TextEntryField entry;
    platform::TextField& control = entry.field;
    platform::TextFormat format;
    format.font = source->defaultTextFormat().font;
    format.italic = false;
    // The size on screen: the determinant keeps a rotated or mirrored text's size, where
    // the product of the diagonal alone gives 0 or no number.
    const double size = source->defaultTextFormat().size.value_or(12);
    // With size 12 and a = d = 2, b = c = 0, the determinant is 4 and its root 2, giving 24. A
    // quarter turn at the same scale (a = d = 0, b = 2, c = -2) gives 24 too.
    format.size = size * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    control.setDefaultTextFormat(format);
    control.setMultiline(source->multiline());
    control.setWordWrap(source->multiline());
    control.setText(source->text());
    control.setWidth(std::abs(p2.x - p1.x));
    control.setHeight(std::abs(p2.y - p1.y));
    // The viewport is in scene pixels; the overlay places in stage points.
    const int32_t points = stage_.width(), pixels = stage_.drawableWidth();
    const double perPixel = points > 0 && pixels > 0 ? static_cast<double>(points) / pixels : 1;
    // Width and height stay in scene pixels and this scale turns them into points: 800 points over
    // 1600 pixels gives 0.5.
    entry.a = entry.d = perPixel;
    entry.tx = std::min(p1.x, p2.x) * perPixel;
    entry.ty = std::min(p1.y, p2.y) * perPixel;

    text_ = DisplayRef<Text>(&text);
    callback_ = std::move(callback);
    multiline_ = control.multiline();
    textWasVisible_ = text.visible();
    overlay_->show(entry, *this);
    overlay_->focus();
    text.setVisible(false);
}

std::shared_ptr<ITextEditCallback> EditTextSystemEntry::finish(std::string& text) {
    // Read before the overlay is hidden and handed out through the parameter, as the callback runs
    // only after the state is cleared.
    text = overlay_->text();
    overlay_->hide();
    if (!text_->disposed())
        text_->setVisible(textWasVisible_);
    text_.reset();
    return std::exchange(callback_, nullptr);
}

void EditTextSystemEntry::close() {
    if (!text_)
        return;
    std::string text;
    if (auto callback = finish(text))
        callback->onEditClosed(text);
}

bool EditTextSystemEntry::onEntryKey(const platform::KeyEvent& key) {
    if (!text_ || !key.down)
        return false;
    std::string text;
    // Cancels a multi-line control as well; the text that finish hands back is dropped.
    if (key.keyCode == BackKey || key.keyCode == platform::keys::Escape) {
        if (auto callback = finish(text))
            callback->onEditCanceled();
        return true;
    }
    if (key.keyCode == platform::keys::Enter && !multiline_) {
        if (auto callback = finish(text))
            callback->onEditCompleted(text);
        return true;
    }
    return false;
}

void EditTextSystemEntry::onStageFrame() {
    if (text_ && !text_->scene())
        close();
}

}  // namespace kestrel
