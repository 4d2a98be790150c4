#pragma once
// What the editor takes from the application around it, as seams the application context
// fills, so the editor's library needs nothing of the application's: the desktop's file
// dialog and the settings of the help document. The canvas and the play test add the display
// collection, the engine constants, the clipboard and the address opener when they come.

#include <functional>

#include "match3/editor/EditorHelpLoader.h"
#include "platform/FileDialog.h"

namespace match3 {

struct EditorHost {
    // The open and save dialogs; none where the platform has no dialog.
    std::function<kestrel::platform::IFileOpenDialog*()> dialog;
    EditorHelpLoader::Settings help;
};

}  // namespace match3
