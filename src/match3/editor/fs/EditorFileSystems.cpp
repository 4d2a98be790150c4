/*
 * Chooses the editor's file system once, at creation: a plugin platform gets the null one, and
 * neither the dialog nor the installed local files are touched.
 */
#include "match3/editor/fs/EditorFileSystems.h"

#include "match3/editor/fs/EditorDesktopFS.h"
#include "match3/editor/fs/EditorNullFS.h"

namespace match3 {

std::unique_ptr<IEditorFileSystem> EditorFileSystems::Make(
    const kestrel::Platform& platform, kestrel::platform::IFileOpenDialog* dialog) {
    if (platform.isPlugin())
        return std::make_unique<EditorNullFS>();
    return std::make_unique<EditorDesktopFS>(kestrel::platform::LocalFiles::current(), dialog);
}

}  // namespace match3
