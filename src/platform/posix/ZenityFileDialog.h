#pragma once
// The desktop's file-open dialog: Debian's zenity, started beside the application through the
// process launcher (so developer builds only; elsewhere opening raises the launcher's error).
// Zenity prints the chosen path and a newline and exits with 0, exits with 1 when cancelled,
// and with another status when it fails.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/ProcessLauncher.h"

namespace kestrel::platform {

class ZenityFileDialog : public IFileOpenDialog {
public:
    // A path is far shorter; more output than this is not an answer.
    static constexpr size_t MaxAnswer = 16384;

    using Launch = std::function<std::shared_ptr<RunningProcess>(
        const std::vector<std::string>& argv, size_t maxOutput,
        std::function<void(const CapturedOutput&)> done)>;

    // Runs the dialog with `launch` (ProcessLauncher::Capture when empty).
    explicit ZenityFileDialog(Launch launch = {});

    void open(const FileOpenRequest& request,
              std::function<void(const FileDialogResult&)> done) override;

    // The program and arguments shown for the request.
    static std::vector<std::string> Arguments(const FileOpenRequest& request);
    // The dialog's answer from what zenity printed and its exit status.
    static FileDialogResult Answer(const CapturedOutput& captured);

private:
    Launch launch_;
};

}  // namespace kestrel::platform
