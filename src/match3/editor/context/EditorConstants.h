#pragma once
// The sizes the canvas and the context share, and the two addresses of the help document.
// The document's service address and key are settings (EditorHelpLoader::Settings), so the
// links are made from them rather than held as literals.

#include <string>

#include "match3/editor/EditorHelpLoader.h"

namespace match3 {

struct EditorConstants {
    static constexpr int FieldCellSize = 114;
    static constexpr int CellSize = 50;
    static constexpr double ChipsScale = static_cast<double>(CellSize) / FieldCellSize;
    static constexpr int DefaultFieldCells = 9;
    static constexpr double ArrowsScale = 0.6;

    // The document's page for reading and editing it in a browser.
    static std::string HelpEditLink(const EditorHelpLoader::Settings& help) {
        return help.editAddress();
    }
    // The same document as plain text, which the help loader reads.
    static std::string HelpExportLink(const EditorHelpLoader::Settings& help) {
        return help.exportAddress();
    }
};

}  // namespace match3
