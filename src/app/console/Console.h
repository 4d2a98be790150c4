#pragma once
// The developer console: a layer over the running game that shows the newest 80 log lines in
// colour, newest first, and takes one-line commands for a script machine.
//
// Its log is installed as a log handler when it is made and stays so while it lives, so every
// line of the run reaches it, shown or not. The layer (ConsoleOverlay) goes on the stage's
// native layer, which keeps it; a stage with no native widgets (the SDL window) draws the
// layer's own painting over its finished frame instead. A stage that takes neither refuses
// it, and the console then says so in a warning while its input still works. The input field
// is the stage's text-entry overlay.
// While shown, Enter takes the typed text as a command, Up and Down walk the history of the
// newest 30 distinct commands, Escape empties the field. A result shows joined with ",", an
// error in red; a command that goes on asynchronously says "script going async...".
//
// The soft keyboard's touch and close handling are not built.
//
// Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/console/ConsoleBufferedLog.h"
#include "platform/Stage.h"
#include "platform/TextEntryOverlay.h"
#include "platform/text/TextField.h"
#include "script/IScriptListener.h"
#include "script/IScriptMachine.h"

namespace kestrel {

// What the console puts on the stage: its box in stage points (w × h scaled by scale), the
// background's opacity over black, the input field's height and border colour, and the log
// field below it with the shown markup. The console marks each change it makes (changed), so
// that a stage drawing the painting repaints only then.
struct ConsoleOverlay : platform::IPaintedStageObject {
    double scale = 1;
    double width = 0;
    double height = 0;
    double backgroundAlpha = 0.8;
    uint32_t background = 0x000000;
    uint32_t inputBorder = 0x0b0a0a;
    double inputHeight = 0;
    // At y = inputHeight, width wide and height - inputHeight high, word-wrapped.
    platform::TextField text;
    // The input field's text as last shown.
    std::string input;

    // The layer's pixels in premultiplied BGRA, (width × scale) by (height × scale) rounded:
    // the background, the input field's border and text, and the log text below it. This is
    // what a stage without native widgets draws over its finished frame.
    std::vector<uint8_t> paint(int32_t& pixelWidth, int32_t& pixelHeight) override;
    uint64_t revision() const override { return revision_; }
    void changed() { ++revision_; }

private:
    uint64_t revision_ = 0;
};

class Console : public IScriptListener,
                public platform::ITextEntryListener,
                public platform::IStageListener {
public:
    static constexpr int32_t INPUT_HEIGHT = 26;
    static constexpr int32_t MAX_HISTORY = 30;
    static constexpr int32_t LogLines = 80;
    static constexpr int32_t EnterKey = 13, SearchKey = 16777247, UpKey = 38, DownKey = 40,
                             EscapeKey = 27;
    static constexpr uint32_t CommandColor = 0x46ffef, ResultColor = 0xffffff,
                              ErrorColor = 0xff4444;

    using Callback = std::function<void()>;

    // Installs the console's log as a log handler; callback (may be empty) is called when an
    // error or critical line arrives.
    explicit Console(Callback callback);
    // Hides the layer and takes the log handler off.
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Makes the layer on first use, puts it on the stage, lays it out, shows the lines and
    // gives the input field the focus. Showing it on another stage moves it there.
    void show(platform::IStage& stage);
    void hide();
    bool isShowed() const { return stage_ != nullptr; }

    void setScriptMachine(std::shared_ptr<IScriptMachine> machine) {
        scriptMachine_ = std::move(machine);
    }
    IScriptMachine* scriptMachine() const { return scriptMachine_.get(); }

    void onLineAdded();
    void notifyError();
    void onScriptResult(const Value& result) override;
    void onScriptError(const Value& error) override;

    ConsoleBufferedLog& log() { return log_; }
    const std::vector<std::string>& history() const { return history_; }
    int32_t historyIndex() const { return historyIndex_; }
    // The layer, once made.
    const ConsoleOverlay* overlay() const { return overlay_.get(); }
    // The lines from the newest to the oldest joined with "<br>", as the log field shows them.
    std::string shownMarkup() const;

    // The text-entry overlay's client: the console's keys.
    bool onEntryKey(const platform::KeyEvent& key) override;
    void onEntryChanged() override;
    void onEntryFocusLost() override {}

    // The stage's listener: resizes lay the layer out again.
    void onStageInput(const platform::StageInput&) override {}
    void onStageResize() override;
    void onStageFrame() override {}

private:
    void layout();
    void rebuild();
    // Shows the text in the input field, with the focus.
    void showInput(const std::string& text);
    void processCommand(const std::string& command);

    Callback callback_;
    ConsoleBufferedLog log_;
    std::shared_ptr<IScriptMachine> scriptMachine_;
    std::unique_ptr<ConsoleOverlay> overlay_;
    platform::IStage* stage_ = nullptr;
    bool onNativeLayer_ = false;
    bool warnedNoNativeLayer_ = false;
    platform::TextEntryField input_;
    std::vector<std::string> history_;
    int32_t historyIndex_ = 0;
};

}  // namespace kestrel

#endif
