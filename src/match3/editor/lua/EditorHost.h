#pragma once
// What the editor takes from the application around it, as seams the application context
// fills, so the editor's library needs nothing of the application's: the desktop's file
// dialog, the settings of the help document, the application context the canvases draw
// through, the engine constants of the play tests, the clipboard and the address opener.
// Each is asked at each use; any may answer none.

#include <functional>
#include <memory>

#include "match3/editor/EditorHelpLoader.h"
#include "platform/FileDialog.h"

namespace kestrel {
class ApplicationContext;
namespace platform {
class IAddressOpener;
class IClipboard;
}  // namespace platform
}  // namespace kestrel

namespace match3 {

class EngineConstants;

struct EditorHost {
    // The open and save dialogs; none where the platform has no dialog.
    std::function<kestrel::platform::IFileOpenDialog*()> dialog;
    EditorHelpLoader::Settings help;
    // None: canvases without symbols.
    std::function<kestrel::ApplicationContext*()> application;
    // The game model's constants (it may raise when it cannot make them); none: play tests
    // are refused.
    std::function<std::shared_ptr<const EngineConstants>()> constants;
    std::function<kestrel::platform::IClipboard*()> clipboard;
    // The system's handler of addresses (the help document's edit page).
    std::function<kestrel::platform::IAddressOpener*()> opener;
};

}  // namespace match3
