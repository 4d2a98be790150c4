#pragma once
// The editor's file system for the running platform: none in a browser page, the desktop one
// over the installed local files and the given dialog everywhere else.

#include <memory>

#include "app/Platform.h"
#include "match3/editor/fs/IEditorFileSystem.h"
#include "platform/FileDialog.h"

namespace match3 {

struct EditorFileSystems {
    static std::unique_ptr<IEditorFileSystem> Make(const kestrel::Platform& platform,
                                                   kestrel::platform::IFileOpenDialog* dialog);
};

}  // namespace match3
