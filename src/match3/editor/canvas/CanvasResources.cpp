/*
 * Fills the canvas's set of shared drawables from one symbol collection and holds the table that
 * turns a corner's bit mask into a symbol name. Calls to create give finished objects, while
 * getTemplate only fetches a symbol for later instancing. The name table and the stamp array share
 * the same index, so a mask picks its stamp directly.
 */
#include "match3/editor/canvas/CanvasResources.h"

#include <string>

namespace match3 {

// Mask 3 (left-top 1 + left-bottom 2) gives "GravityDiaLeft"; mask 9 (left-top 1 + right-bottom 8)
// joins opposite corners and gives "GravityDiaInvalid".
const std::array<std::string_view, 16> CanvasResources::DiagGravityNames{
    "GravityDiaNone",        "GravityDiaLeftTop", "GravityDiaLeftBottom", "GravityDiaLeft",
    "GravityDiaRightTop",    "GravityDiaTop",     "GravityDiaInvalid",    "GravityDiaInvalid",
    "GravityDiaRightBottom", "GravityDiaInvalid", "GravityDiaBottom",     "GravityDiaInvalid",
    "GravityDiaRight",       "GravityDiaInvalid", "GravityDiaInvalid",    "GravityDiaInvalid"};

void CanvasResources::initialize(kestrel::DisplayCollection& symbols) {
    display = &symbols;
    cellLight = symbols.create("Editor.EditorCellLight");
    cellDark = symbols.create("Editor.EditorCellDark");
    cellFallAway = symbols.create("GameField.ArrowFallaway");
    cellFallThrough = symbols.create("Editor.CellFallthrough");
    modifyView = symbols.getTemplate("Editor.ModifiedView");
    zoneLabel = symbols.getTemplate("Editor.ZoneLabel");
    gravityArrow = symbols.getTemplate("Editor.GravityArrow");
    diagGravitySymbols = {};
    diagBlocked = symbols.create("Editor.GravityDiaBlocked");
    zoneBorder = symbols.create("Editor.ZoneBorder");
    roadCircle = symbols.create("Editor.RoadCircle");
    roadPiece = symbols.create("Editor.RoadPiece");
    // Each style pointer gets a new object here, so a copy of the pointer taken before this call
    // keeps the old, unformatted style.
    for (auto [style, name] : {std::pair{&snail_inline_style, "Text.Editor.SnailInline"},
                               std::pair{&snail_lut_style, "Text.Editor.SnailLUT"},
                               std::pair{&liquidLevelStyle, "Text.Editor.LiquidLevel"},
                               std::pair{&aquariumLevelStyle, "Text.Editor.AquariumLevel"},
                               std::pair{&drillCountStyle, "Text.Editor.DrillCount"},
                               std::pair{&drillPriorityStyle, "Text.Editor.DrillPriority"},
                               std::pair{&magicboxLabelStyle, "Text.Editor.MagicBoxLabel"}}) {
        *style = std::make_shared<kestrel::TextStyle>();
        (*style)->format = symbols.getTextFormat(name);
    }
    // The table's names lack the prefix: mask 5 looks up "Editor.GravityDiaTop".
    for (size_t mask = 0; mask < diagGravitySymbols.size(); ++mask)
        diagGravitySymbols[mask] = symbols.create("Editor." + std::string(DiagGravityNames[mask]));
}

}  // namespace match3
