#pragma once
// An editor over the stage's text-entry overlay used as the system's own text-entry control
// (the kind mobile platforms draw themselves): the control covers the text's box in scene
// coordinates, with the text's font at its size on screen, and takes effect at once. The back
// key (16777238) or Escape cancels, Enter commits a single-line control, the loss of focus,
// stop, a newer start and the text leaving its scene (seen at the next frame) close it. The
// scene container does not make this editor.

#include <memory>
#include <string>

#include "display/text/Text.h"
#include "display/text/edit/IEditText.h"
#include "platform/Stage.h"
#include "platform/TextEntryOverlay.h"

namespace kestrel {

class EditTextSystemEntry : public IEditText,
                            private platform::ITextEntryListener,
                            private platform::IStageListener {
public:
    static constexpr int32_t BackKey = 16777238;

    explicit EditTextSystemEntry(platform::IStage& stage);
    ~EditTextSystemEntry() override;
    EditTextSystemEntry(const EditTextSystemEntry&) = delete;
    EditTextSystemEntry& operator=(const EditTextSystemEntry&) = delete;

    // Raises an error without a callback. A stage without a text-entry overlay cancels the
    // editing at once, with a warning.
    void start(Text& text, const std::string& label,
               std::shared_ptr<ITextEditCallback> callback) override;
    void stop() override { close(); }
    bool is_active() const override { return text_.get() != nullptr; }

private:
    // Ends the editing; hands back the callback, not yet told, and the control's text.
    std::shared_ptr<ITextEditCallback> finish(std::string& text);
    void close();

    bool onEntryKey(const platform::KeyEvent& key) override;
    void onEntryChanged() override {}
    void onEntryFocusLost() override { close(); }
    void onStageInput(const platform::StageInput&) override {}
    void onStageResize() override {}
    void onStageFrame() override;

    platform::IStage& stage_;
    platform::ITextEntryOverlay* overlay_;
    DisplayRef<Text> text_;
    std::shared_ptr<ITextEditCallback> callback_;
    bool multiline_ = false;
    bool textWasVisible_ = true;
};

}  // namespace kestrel
