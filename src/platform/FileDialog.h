#pragma once
// The platform's dialog for picking one file to open, or a path to save to. The desktop shows
// Debian's zenity (ZenityFileDialog), tests script the answer (ScriptedFileDialog); the web build
// has none.

#include <functional>
#include <optional>
#include <string>

namespace kestrel::platform {

struct FileOpenRequest {
    std::string title;
    // One filter: its description and the pattern it matches ("*.test").
    std::string filterDescription;
    std::string pattern;
    // The folder the dialog opens in; empty: the dialog's own choice.
    std::string folder;
    // The save form: the path may name a file that does not exist yet, and choosing an
    // existing one asks before it is replaced.
    bool save = false;
    // A file the dialog opens at, selected; when set it takes the place of the folder.
    std::string file = {};
};

struct FileDialogResult {
    // The chosen file; none when the dialog was cancelled or failed.
    std::optional<std::string> path;
    // Why the dialog failed; empty when a file was chosen or the dialog cancelled.
    std::string error;
};

class IFileOpenDialog {
public:
    virtual ~IFileOpenDialog() = default;
    // Shows the dialog and returns at once; `done` runs later, from a platform timer, never
    // inside this call. Raises kestrel::Error when no dialog can be shown.
    virtual void open(const FileOpenRequest& request,
                      std::function<void(const FileDialogResult&)> done) = 0;
};

}  // namespace kestrel::platform
