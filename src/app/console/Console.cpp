/*
 * Drives the developer console between its log ring, the stage and the script machine. A stored
 * line comes in through onLineAdded, and rebuild turns the whole ring into markup for the layer.
 * Keys come in through onEntryKey, which hands a finished command to processCommand, whose output
 * goes back into the same ring. A non-null stage_ means the console is shown; layout, showInput
 * and the key handling do nothing without it. Sizes are kept in stage points, and paint converts
 * them to pixels.
 */
#include "app/console/Console.h"

#if defined(GEMVALE_DEVELOPER)

#include <algorithm>
#include <cmath>

#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"

namespace kestrel {
namespace {

platform::TextFormat ConsoleFormat() {
    platform::TextFormat format;
    format.font = "consolas";
    format.size = 20;
    format.color = 0xffffff;
    return format;
}

// The first matching case wins; a value that is neither a string nor one of the two exception
// kinds falls through to the debug format.
std::string ErrorText(const Value& error) {
    if (error.isString())
        return error.asString();
    if (const Error* e = error.errorAs<Error>())
        return e->what();
    if (const std::exception* e = error.errorAs<std::exception>())
        return e->what();
    return DebugFormat::Format(error);
}

// Overwrites the box, right and bottom ends excluded, without blending with what is there. The box
// may reach past the buffer, since clamping cuts it to size and an empty range draws nothing.
// width and height must not be negative, because clamp needs a lower bound that is not above the
// upper one.
void FillRect(std::vector<uint8_t>& px, int32_t width, int32_t height, int32_t x0, int32_t y0,
              int32_t x1, int32_t y1, uint32_t rgb, uint8_t alpha) {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    // Adding 127 before dividing rounds to the nearest: channel 11 at alpha 204 gives (2244 + 127)
    // / 255 = 9, where truncation alone would give 8.
    const auto premultiplied = [alpha](uint32_t channel) {
        return static_cast<uint8_t>((channel * alpha + 127) / 255);
    };
    const uint8_t b = premultiplied(rgb & 255), g = premultiplied((rgb >> 8) & 255),
                  r = premultiplied((rgb >> 16) & 255);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                    4];
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = alpha;
        }
}

}  // namespace

std::vector<uint8_t> ConsoleOverlay::paint(int32_t& pixelWidth, int32_t& pixelHeight) {
    // Negative sizes become 0 here, which keeps both the allocation and the clamping in FillRect
    // valid.
    pixelWidth = static_cast<int32_t>(std::lround(std::max(0.0, width * scale)));
    pixelHeight = static_cast<int32_t>(std::lround(std::max(0.0, height * scale)));
    std::vector<uint8_t> px(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4);
    // The background must come first, since FillRect replaces pixels; the default opacity of 0.8
    // becomes alpha 204.
    FillRect(px, pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight, background,
             static_cast<uint8_t>(std::lround(backgroundAlpha * 255)));
    const int32_t inputBottom = static_cast<int32_t>(std::lround(inputHeight * scale));
    // The border is one stage point thick but at least one pixel, so it stays visible at small
    // scales. At scale 2 an input height of 26 ends at row 52 and its lower border fills rows 50
    // and 51.
    const int32_t line = std::max(1, static_cast<int32_t>(std::lround(scale)));
    FillRect(px, pixelWidth, pixelHeight, 0, 0, pixelWidth, line, inputBorder, 255);
    FillRect(px, pixelWidth, pixelHeight, 0, inputBottom - line, pixelWidth, inputBottom,
             inputBorder, 255);
    FillRect(px, pixelWidth, pixelHeight, 0, 0, line, inputBottom, inputBorder, 255);
    FillRect(px, pixelWidth, pixelHeight, pixelWidth - line, 0, pixelWidth, inputBottom,
             inputBorder, 255);
    // Beyond this check the input rows fit inside the buffer and the log has at least one row, as
    // the two draws below need.
    if (inputBottom >= pixelHeight || pixelWidth == 0)
        return px;
    // The scale goes on a local copy, so the member's own layout stays in stage points.
    platform::TextField field = text;
    field.setScale(scale);
    platform::TextField typed = field;
    typed.setMultiline(false);
    typed.setWordWrap(false);
    typed.setHeight(inputHeight);
    typed.setText(input);
    typed.draw(px.data(), pixelWidth, inputBottom);
    // The log's first pixel is inputBottom whole rows in, at four bytes a pixel: row 52 of a
    // 1600-pixel-wide layer starts at byte 332800.
    field.draw(px.data() + static_cast<size_t>(inputBottom) * static_cast<size_t>(pixelWidth) * 4,
               pixelWidth, pixelHeight - inputBottom);
    return px;
}

// log_ gets this pointer while the console is still being built, and only stores it. The handler
// is registered in the body, when every member exists, because a line may arrive from then on.
Console::Console(Callback callback) : callback_(std::move(callback)), log_(LogLines, this) {
    Log.addHandler(&log_);
}

// The handler must come off before log_ is destroyed, or the logger would keep a pointer to a dead
// object.
Console::~Console() {
    hide();
    Log.removeHandler(&log_);
}

// Calling it again on the same stage adds neither layer nor listener a second time; it lays out
// afresh, redraws and empties the input field.
void Console::show(platform::IStage& stage) {
    if (stage_ && stage_ != &stage)
        hide();
    if (!overlay_) {
        overlay_ = std::make_unique<ConsoleOverlay>();
        overlay_->inputHeight = INPUT_HEIGHT;
        overlay_->text.setDefaultTextFormat(ConsoleFormat());
        overlay_->text.setMultiline(true);
        overlay_->text.setWordWrap(true);
        input_.field.setDefaultTextFormat(ConsoleFormat());
        input_.field.setMultiline(false);
    }
    if (!stage_) {
        // Set before the layer is added, so that the warning below, which comes back through this
        // console's own log handler, already counts as shown and is drawn into the text field.
        stage_ = &stage;
        // The stage keeps the layer last placed on top.
        try {
            stage.addNative(*overlay_);
            onNativeLayer_ = true;
        } catch (const std::exception& e) {
            onNativeLayer_ = false;
            if (!warnedNoNativeLayer_) {
                warnedNoNativeLayer_ = true;
                Log.warning("console",
                            "The console's log is not drawn on this stage (no native layer: "
                            "$(reason)); commands still run",
                            Record{{"reason", e.what()}});
            }
        }
        stage.addListener(this);
    }
    layout();
    // Lines stored while hidden went only into the ring, so the text field has to catch up here.
    rebuild();
    showInput("");
}

void Console::hide() {
    if (!stage_)
        return;
    // stage_ is cleared first, so callbacks set off by the calls below find the console hidden and
    // return early. The layer object is kept for the next show.
    platform::IStage& stage = *stage_;
    stage_ = nullptr;
    if (platform::ITextEntryOverlay* entry = stage.textEntryOverlay(); entry && entry->shown())
        entry->hide();
    stage.removeListener(this);
    if (onNativeLayer_)
        stage.removeNative(*overlay_);
    onNativeLayer_ = false;
}

void Console::layout() {
    if (!stage_ || !overlay_)
        return;
    // The contents scale of the stage: pixels of the drawable per stage point. The layer is
    // laid out in stage points and scaled by it to the drawable's pixels.
    const double s = stage_->width() > 0 && stage_->drawableWidth() > 0
                         ? static_cast<double>(stage_->drawableWidth()) / stage_->width()
                         : 1;
    // Both sides are divided by the horizontal factor, so paint gets the drawable's size back when
    // it multiplies. A drawable of 1600 by 1200 on a stage 800 wide gives s = 2, a box of 800 by
    // 600, and 574 points of height for the log.
    const double w = stage_->drawableWidth() / s, h = stage_->drawableHeight() / s;
    ConsoleOverlay& o = *overlay_;
    o.scale = s;
    o.width = w;
    o.height = h;
    o.text.setWidth(w);
    o.text.setHeight(std::max(0.0, h - INPUT_HEIGHT));
    input_.field.setWidth(w);
    input_.field.setHeight(INPUT_HEIGHT);
    // The input field sits at the layer's top left; its matrix is in stage points.
    input_.a = 1;
    input_.d = 1;
    input_.tx = 0;
    input_.ty = 0;
    o.changed();
    if (platform::ITextEntryOverlay* entry = stage_->textEntryOverlay(); entry && entry->shown())
        entry->place(input_);
}

void Console::onStageResize() {
    layout();
    rebuild();
}

std::string Console::shownMarkup() const {
    std::string markup;
    for (int32_t i = 0; i < log_.length(); ++i) {
        if (i > 0)
            markup += "<br>";
        markup += log_.at(i);
    }
    return markup;
}

// Sets the markup of the whole ring anew, since a new line goes on top and may also have pushed
// out the oldest.
void Console::rebuild() {
    if (overlay_) {
        overlay_->text.setHtmlText(shownMarkup());
        overlay_->changed();
    }
}

void Console::onLineAdded() {
    if (isShowed())
        rebuild();
}

void Console::notifyError() {
    if (callback_)
        callback_();
}

// The text goes both to the entry overlay and to the layer's copy, which paint draws. On a stage
// without an entry overlay neither changes.
void Console::showInput(const std::string& text) {
    if (!stage_)
        return;
    platform::ITextEntryOverlay* entry = stage_->textEntryOverlay();
    if (!entry)
        return;
    input_.field.setText(text);
    if (overlay_) {
        overlay_->input = text;
        overlay_->changed();
    }
    entry->show(input_, *this);
    entry->focus();
}

bool Console::onEntryKey(const platform::KeyEvent& key) {
    // The overlays report presses; a release, should one come, is no second press.
    if (!stage_ || !key.down)
        return false;
    switch (key.keyCode) {
        case EnterKey:
        case SearchKey: {
            platform::ITextEntryOverlay* entry = stage_->textEntryOverlay();
            // The text must be read before showInput empties the field.
            const std::string command = entry ? entry->text() : std::string();
            showInput("");
            processCommand(command);
            return true;
        }
        case UpKey:
            // The index stops at 0, the oldest command. After three commands it stands at 3, so
            // the first Up shows entry 2, the newest. With an empty history the field is just
            // emptied.
            historyIndex_ = std::max(0, historyIndex_ - 1);
            showInput(historyIndex_ < static_cast<int32_t>(history_.size())
                          ? history_[static_cast<size_t>(historyIndex_)]
                          : std::string());
            return true;
        case DownKey:
            // The index stops at the newest entry, so Down there shows it again. An empty history
            // gives -1 and an empty field; the next Up brings the index back to 0.
            historyIndex_ = std::min(historyIndex_ + 1, static_cast<int32_t>(history_.size()) - 1);
            showInput(historyIndex_ >= 0 ? history_[static_cast<size_t>(historyIndex_)]
                                         : std::string());
            return true;
        case EscapeKey:
            showInput("");
            return true;
        default:
            return false;
    }
}

void Console::onEntryChanged() {
    platform::ITextEntryOverlay* entry = stage_ ? stage_->textEntryOverlay() : nullptr;
    if (entry && overlay_) {
        overlay_->input = entry->text();
        overlay_->changed();
    }
}

void Console::processCommand(const std::string& command) {
    // A repeated command moves to the end: a, b, then a again leaves b, a. Because the old copy
    // goes first, repeating a command in a full history pushes nothing else out. The argument must
    // not refer to an element of history_, which changes here.
    history_.erase(std::remove(history_.begin(), history_.end(), command), history_.end());
    if (static_cast<int32_t>(history_.size()) >= MAX_HISTORY)
        history_.erase(history_.begin());
    history_.push_back(command);
    // One past the newest entry, so that the next Up starts there.
    historyIndex_ = static_cast<int32_t>(history_.size());
    if (!scriptMachine_) {
        log_.addLine("No command processor");
        return;
    }
    // The machine may be replaced by what the command runs; this one finishes the call.
    std::shared_ptr<IScriptMachine> machine = scriptMachine_;
    log_.addPlainText(CommandColor, "<- " + command);
    if (machine->eval(command, *this))
        log_.addPlainText(CommandColor, "script going async...");
}

void Console::onScriptResult(const Value& result) {
    std::string joined;
    // Only the outer array is joined with commas; nested ones are left to the debug format. An
    // empty array stores an empty line.
    if (result.isArray()) {
        const ValueArray& items = *result.asArray();
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                joined += ',';
            joined += DebugFormat::Format(items[i]);
        }
    } else {
        joined = DebugFormat::Format(result);
    }
    log_.addPlainText(ResultColor, joined);
}

void Console::onScriptError(const Value& error) {
    log_.addPlainText(ErrorColor, ErrorText(error));
}

}  // namespace kestrel

#endif
