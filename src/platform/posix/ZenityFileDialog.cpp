/*
 * Turns a file request into a zenity command line and zenity's output back into a path, a
 * cancellation or an error.
 */
#include "platform/posix/ZenityFileDialog.h"

namespace kestrel::platform {

ZenityFileDialog::ZenityFileDialog(Launch launch) : launch_(std::move(launch)) {
    if (!launch_)
        launch_ = &ProcessLauncher::Capture;
}

std::vector<std::string> ZenityFileDialog::Arguments(const FileOpenRequest& request) {
    std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + request.title};
    if (request.save) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
    }
    if (!request.pattern.empty())
        argv.push_back("--file-filter=" + request.filterDescription + " | " + request.pattern);
    // A name ending in "/" makes zenity open inside that folder.
    if (!request.file.empty())
        argv.push_back("--filename=" + request.file);
    else if (!request.folder.empty())
        argv.push_back("--filename=" + request.folder + (request.folder.back() == '/' ? "" : "/"));
    return argv;
}

FileDialogResult ZenityFileDialog::Answer(const CapturedOutput& captured) {
    FileDialogResult result;
    // Cancelling leaves both path and error empty, which is how the caller tells it from a
    // failure.
    if (captured.status == 1)
        return result;
    if (captured.status != 0) {
        result.error = "zenity ended with status " + std::to_string(captured.status);
        return result;
    }
    if (captured.truncated) {
        result.error = "zenity's answer is longer than " + std::to_string(MaxAnswer) + " bytes";
        return result;
    }
    // Only the one newline zenity adds is removed, so "/a/b.txt\n" becomes "/a/b.txt". A newline
    // still inside means the output cannot be taken as a single path.
    std::string path = captured.output;
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (path.empty() || path.find('\n') != std::string::npos) {
        result.error = "zenity's answer is not one path";
        return result;
    }
    result.path = std::move(path);
    return result;
}

void ZenityFileDialog::open(const FileOpenRequest& request,
                            std::function<void(const FileDialogResult&)> done) {
    // The callback captures `done` but not `this`, so it does not depend on the dialog object
    // still existing when zenity exits.
    launch_(Arguments(request), MaxAnswer, [done = std::move(done)](const CapturedOutput& c) {
        if (done)
            done(Answer(c));
    });
}

}  // namespace kestrel::platform
