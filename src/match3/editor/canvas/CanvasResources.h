#pragma once
// The one place where the editor's canvas looks up the pictures, symbol templates and text
// styles it draws with. Each canvas widget owns one, initialised once with the application's
// display collection before it builds its canvas field and tool table; afterwards nobody
// writes it.
//
// Stamps are display objects made once and never attached to the display tree: a view draws
// a stamp inside its own drawing, under its own transform and colour, as often as it needs.
// Templates are symbols from which each view makes its own instance. Text styles share the
// collection's format of their name, so a later change to that format reaches them.
//
// A name the collection lacks gives its empty symbol or its default format, each warned once
// by the collection; the canvas then draws nothing, or default-styled text, there.

#include <array>
#include <memory>
#include <string_view>

#include "display/atlas/DisplayCollection.h"
#include "display/text/TextStyle.h"
#include "display/tree/DisplayObject.h"

namespace match3 {

class CanvasResources {
public:
    // The symbol names of the diagonal gravity stamps, indexed by a corner's mask (left-top
    // bit 1, left-bottom 2, right-top 4, right-bottom 8). A mask names a symbol only where
    // its bits form one diagonal or two that share a side; every other mask of two or more
    // bits is the invalid symbol.
    static const std::array<std::string_view, 16> DiagGravityNames;

    // Keeps the collection and prepares every field below, in their order, the diagonal
    // symbols last (each mask a stamp of its own, so the invalid symbol is seven stamps).
    void initialize(kestrel::DisplayCollection& collection);

    // The application's collection, which outlives every canvas widget.
    kestrel::DisplayCollection* display = nullptr;
    kestrel::DisplayObjectRef cellLight;
    kestrel::DisplayObjectRef cellDark;
    kestrel::DisplayObjectRef cellFallAway;
    kestrel::DisplayObjectRef cellFallThrough;
    kestrel::DisplayTemplatePtr modifyView;
    kestrel::DisplayTemplatePtr zoneLabel;
    kestrel::DisplayTemplatePtr gravityArrow;
    std::array<kestrel::DisplayObjectRef, 16> diagGravitySymbols;
    kestrel::DisplayObjectRef diagBlocked;
    kestrel::DisplayObjectRef zoneBorder;
    kestrel::DisplayObjectRef roadCircle;
    kestrel::DisplayObjectRef roadPiece;
    kestrel::TextStylePtr snail_inline_style = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr snail_lut_style = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr liquidLevelStyle = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr aquariumLevelStyle = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr drillCountStyle = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr drillPriorityStyle = std::make_shared<kestrel::TextStyle>();
    kestrel::TextStylePtr magicboxLabelStyle = std::make_shared<kestrel::TextStyle>();
};

}  // namespace match3
