/*
 * Runs one text editing at a time over the stage's overlay, in two phases: a pending start that
 * waits for its timer, then an active editing. Control goes from start through the timer to fire
 * and activate; from there, overlay and stage events lead to confirm, cancel or close, which all
 * go through finish. The field is refitted and placed again when its content or the text's box
 * changes. At the end the text gets back the visibility it had before.
 */
#include "display/text/edit/EditTextDisplayListTextField.h"

#include <exception>
#include <utility>

#include "display/scene/Scene.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace kestrel {

namespace {

using platform::StageInputKind;

// Scene pixels per stage point.
double ContentScale(const platform::IStage& stage) {
    // A stage 800 points wide drawn with 1600 pixels gives 2. A width of zero on either side gives
    // 1, so placement never divides by zero.
    const int32_t points = stage.width(), pixels = stage.drawableWidth();
    return points > 0 && pixels > 0 ? static_cast<double>(pixels) / points : 1;
}

}  // namespace

EditTextDisplayListTextField::EditTextDisplayListTextField(platform::IStage& stage,
                                                           platform::ITimers& timers)
    : stage_(stage), timers_(timers), overlay_(stage.textEntryOverlay()) {}

EditTextDisplayListTextField::~EditTextDisplayListTextField() {
    // An exception leaving a destructor would end the program, so one thrown while closing, for
    // instance by the callback, is logged instead.
    try {
        stop();
    } catch (const std::exception& error) {
        Log.error("text", "Closing the text editing failed: $(error)", Value(error.what()));
    }
}

void EditTextDisplayListTextField::start(Text& text, const std::string&,
                                         std::shared_ptr<ITextEditCallback> callback) {
    // Checked before stop, so a call without a callback leaves the running editing as it was.
    if (!callback)
        throw Error("Text editing needs a callback");
    stop();
    if (!overlay_) {
        Log.warning("text", "Text editing is not available: the stage has no text-entry overlay");
        callback->onEditCanceled();
        return;
    }
    // The timer's function carries this number, and fire ignores any number but the pending one,
    // so a timer that outlives its start does nothing.
    const uint64_t token = ++nextToken_;
    pending_ = Pending{token, DisplayRef<Text>(&text), std::move(callback), 0};
    pending_->timer = timers_.setTimeout(0, [this, token] { fire(token); });
}

void EditTextDisplayListTextField::stop() {
    if (pending_) {
        // Moved out and cleared first, so that during the callback is_active no longer counts this
        // start.
        Pending pending = std::move(*pending_);
        pending_.reset();
        timers_.clearTimeout(pending.timer);
        pending.callback->onEditClosed(pending.text->getText());
    }
    close();
}

void EditTextDisplayListTextField::fire(uint64_t token) {
    if (!pending_ || pending_->token != token)
        return;
    Pending pending = std::move(*pending_);
    pending_.reset();
    // The text was in a scene when the editing was asked for and left it since: that ends the
    // editing like any other leaving, with the text it has.
    if (!pending.text->scene()) {
        pending.callback->onEditClosed(pending.text->getText());
        return;
    }
    activate(std::move(pending));
}

// The order matters: the field must have its properties before fit measures it, and fit must set
// the scale before placement reads it. The visibility is recorded before the text is hidden, or
// finish would restore a hidden text.
void EditTextDisplayListTextField::activate(Pending pending) {
    targetText_ = std::move(pending.text);
    callback_ = std::move(pending.callback);
    textField_ = platform::TextField();
    targetText_->copyTextFieldProperties(textField_);
    active_ = true;
    container_ = targetText_->getGlobalTransform();
    contentScale_ = ContentScale(stage_);
    fittedText_ = textField_.text();
    fit();
    textWasVisible_ = targetText_->visible();
    targetText_->setVisible(false);
    stage_.addListener(this);
    overlay_->show(placement(), *this);
    // A focus loss the focusing itself reports (a soft keyboard coming up) ends nothing.
    keyboardGuard_ = true;
    overlay_->focus();
    keyboardGuard_ = false;
}

void EditTextDisplayListTextField::fit() {
    const double width = targetText_->width(), height = targetText_->height();
    // The search starts again from the whole text on each fit.
    textField_.setText(fittedText_);
    const double s = Text::CalculateDownscale(textField_, width, height);
    // Dividing by the scale keeps the field's visible box equal to the text's: a 200 by 50 box at
    // scale 0.5 gives a 400 by 100 field, drawn at half size.
    textField_.setWidth(width / s);
    textField_.setHeight(height / s);
    textField_.setScale(s);
    fittedWidth_ = width;
    fittedHeight_ = height;
}

platform::TextEntryField EditTextDisplayListTextField::placement() const {
    platform::TextEntryField entry;
    entry.field = textField_;
    // The matrix part takes both the fitted scale and the change from pixels to points; the offset
    // takes only the latter, as shrinking leaves the field's origin in place. With a = 2, tx =
    // 300, field scale 0.5 and content scale 2, the entry gets a = 0.5 and tx = 150.
    const double s = textField_.scale() / contentScale_;
    entry.a = container_.a * s;
    entry.b = container_.b * s;
    entry.c = container_.c * s;
    entry.d = container_.d * s;
    entry.tx = container_.tx / contentScale_;
    entry.ty = container_.ty / contentScale_;
    return entry;
}

std::shared_ptr<ITextEditCallback> EditTextDisplayListTextField::finish() {
    // Cleared before the overlay is hidden, so a focus loss reported by the hiding finds nothing
    // to close. Callers that need the typed text must read it from the overlay beforehand.
    active_ = false;
    stage_.removeListener(this);
    overlay_->hide();
    if (!targetText_->disposed())
        targetText_->setVisible(textWasVisible_);
    targetText_.reset();
    // Leaves callback_ null, so the same callback cannot be handed out twice.
    return std::exchange(callback_, nullptr);
}

void EditTextDisplayListTextField::confirm() {
    const std::string text = overlay_->text();
    if (auto callback = finish())
        callback->onEditCompleted(text);
}

void EditTextDisplayListTextField::cancel() {
    if (auto callback = finish())
        callback->onEditCanceled();
}

void EditTextDisplayListTextField::close() {
    if (!active_)
        return;
    const std::string text = overlay_->text();
    if (auto callback = finish())
        callback->onEditClosed(text);
}

// Returns true only for a key that ended the editing. A plain Enter in a multi-line field returns
// false and the editing goes on.
bool EditTextDisplayListTextField::onEntryKey(const platform::KeyEvent& key) {
    if (!active_ || !key.down)
        return false;
    if (key.keyCode == platform::keys::Enter) {
        if (textField_.multiline() && !key.ctrlKey && !key.commandKey && !key.controlKey)
            return false;
        confirm();
        return true;
    }
    if (key.keyCode == platform::keys::Escape) {
        if (textField_.multiline())
            confirm();
        else
            cancel();
        return true;
    }
    return false;
}

void EditTextDisplayListTextField::onEntryChanged() {
    if (!active_)
        return;
    // Stored before fit, which writes fittedText_ back into the field and would otherwise measure
    // the previous content.
    fittedText_ = overlay_->text();
    fit();
    overlay_->place(placement());
}

void EditTextDisplayListTextField::onEntryFocusLost() {
    if (!keyboardGuard_)
        close();
}

void EditTextDisplayListTextField::onStageInput(const platform::StageInput& input) {
    if (!active_ || !input.onStage)
        return;
    if (input.kind == StageInputKind::PointerDown || input.kind == StageInputKind::RightDown ||
        input.kind == StageInputKind::TouchBegin)
        close();
}

void EditTextDisplayListTextField::onStageFrame() {
    if (!active_)
        return;
    if (!targetText_->scene()) {
        close();
        return;
    }
    // Compared with the box of the last fit, so the downscale search runs only after a size change
    // and not on each frame.
    if (targetText_->width() != fittedWidth_ || targetText_->height() != fittedHeight_) {
        fit();
        overlay_->place(placement());
    }
}

}  // namespace kestrel
