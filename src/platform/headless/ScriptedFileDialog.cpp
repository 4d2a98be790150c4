/*
 * Pairs each file request with the oldest scripted answer left and hands it over through a timer.
 */
#include "platform/headless/ScriptedFileDialog.h"

#include "error/Error.h"
#include "platform/Platform.h"

namespace kestrel::platform {

void ScriptedFileDialog::open(const FileOpenRequest& request,
                              std::function<void(const FileDialogResult&)> done) {
    // Checked before the request is noted, so a refused one leaves requests() unchanged.
    if (answers_.empty())
        throw Error("the file dialog '" + request.title + "' has no scripted answer");
    requests_.push_back(request);
    FileDialogResult result = std::move(answers_.front());
    answers_.pop_front();
    Platform::timers().setTimeout(0, [result = std::move(result), done = std::move(done)] {
        if (done)
            done(result);
    });
}

}  // namespace kestrel::platform
