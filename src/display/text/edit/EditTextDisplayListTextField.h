#pragma once
// The scene container's editor: the stage's text-entry overlay laid over a Text. A start
// closes any editing in progress and takes effect on a zero-delay timer, after the event that
// asked for it has been handled: it copies the text's field properties into its own field,
// places the field at the text's scene transform (taken once; the field does not follow a
// text that moves), fits it, hides the text and gives the field the focus with its whole text
// selected. Enter confirms a single-line field, or any field with Ctrl, Command or Control
// held; Escape confirms a multi-line field and cancels a single-line one. A press on the stage
// outside the field, the loss of focus, stop, a newer start and the text leaving its scene
// (seen at the next frame) close the editing. Fitting shrinks the field by the text's own
// downscale search (largest scale 1, never below 0.01) so that long input stays inside the
// text's box.
//
// Every started editing gets exactly one callback: the pending start carries a token, so a
// newer start, a stop before the timer or a text gone from its scene when the timer fires
// ends it with onEditClosed. The editor's own state is settled
// before a callback runs, so a callback may start the next editing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "display/text/Text.h"
#include "display/text/edit/IEditText.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "platform/Stage.h"
#include "platform/TextEntryOverlay.h"

namespace kestrel {

class EditTextDisplayListTextField : public IEditText,
                                     private platform::ITextEntryListener,
                                     private platform::IStageListener {
public:
    explicit EditTextDisplayListTextField(platform::IStage& stage,
                                          platform::ITimers& timers = platform::Platform::timers());
    ~EditTextDisplayListTextField() override;
    EditTextDisplayListTextField(const EditTextDisplayListTextField&) = delete;
    EditTextDisplayListTextField& operator=(const EditTextDisplayListTextField&) = delete;

    // Raises an error without a callback. A stage without a text-entry overlay cancels the
    // editing at once, with a warning.
    void start(Text& text, const std::string& label,
               std::shared_ptr<ITextEditCallback> callback) override;
    void stop() override;
    // From the start until the editing ends, the wait for the timer included.
    bool is_active() const override { return active_ || pending_.has_value(); }
    // The editing field as last fitted.
    const platform::TextField& textField() const { return textField_; }

private:
    struct Pending {
        uint64_t token;
        DisplayRef<Text> text;
        std::shared_ptr<ITextEditCallback> callback;
        platform::TimerId timer;
    };

    void fire(uint64_t token);
    void activate(Pending pending);
    void fit();
    platform::TextEntryField placement() const;
    void confirm();
    void cancel();
    // Ends the active editing; its callback, when not yet told, gets onEditClosed.
    void close();
    // Ends the active editing and hands back its callback, not yet told.
    std::shared_ptr<ITextEditCallback> finish();

    bool onEntryKey(const platform::KeyEvent& key) override;
    void onEntryChanged() override;
    void onEntryFocusLost() override;
    void onStageInput(const platform::StageInput& input) override;
    void onStageResize() override {}
    void onStageFrame() override;

    platform::IStage& stage_;
    platform::ITimers& timers_;
    platform::ITextEntryOverlay* overlay_;
    platform::TextField textField_;
    // The text's scene transform at the start, and scene pixels per stage point.
    Matrix2D container_;
    double contentScale_ = 1;
    DisplayRef<Text> targetText_;
    std::shared_ptr<ITextEditCallback> callback_;
    bool active_ = false;
    bool keyboardGuard_ = false;
    bool textWasVisible_ = true;
    // The box and content the field was last fitted to.
    double fittedWidth_ = 0, fittedHeight_ = 0;
    std::string fittedText_;
    std::optional<Pending> pending_;
    uint64_t nextToken_ = 0;
};

}  // namespace kestrel
