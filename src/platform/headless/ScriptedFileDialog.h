#pragma once
// A file-open dialog for tests: it notes every request and answers each with the next
// scripted result on a zero-delay platform timer. A request without a scripted answer is
// refused.

#include <deque>
#include <vector>

#include "platform/FileDialog.h"

namespace kestrel::platform {

class ScriptedFileDialog : public IFileOpenDialog {
public:
    // The next answer: a chosen path, or none for a cancelled dialog.
    void answer(std::optional<std::string> path) { answers_.push_back({std::move(path), {}}); }
    void fail(std::string error) { answers_.push_back({std::nullopt, std::move(error)}); }

    void open(const FileOpenRequest& request,
              std::function<void(const FileDialogResult&)> done) override;

    const std::vector<FileOpenRequest>& requests() const { return requests_; }

private:
    std::deque<FileDialogResult> answers_;
    std::vector<FileOpenRequest> requests_;
};

}  // namespace kestrel::platform
