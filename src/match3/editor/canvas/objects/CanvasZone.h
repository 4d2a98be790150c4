#pragma once
// The view of a zone: its rectangle's four edges and fill in a colour taken from the zone's
// name, and a label with the name and size at the rectangle's centre. The rectangle is drawn
// from the zone's current bounds every frame; colour and label follow at the next reload.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class Zone;

class CanvasZone final : public CanvasObject {
public:
    // Where one edge strip of the zone border stamp is drawn: origin, turn and length in
    // cells. The strips run clockwise from the top edge, their local y pointing inward.
    struct Edge {
        double x, y, rotation, scaleX;
    };

    // Joins the Zone layer, not primary, with a label from the zoneLabel template.
    static kestrel::DisplayRef<CanvasZone> Make(CanvasField& field, Zone& zone);
    // The hue, 0 to 359, of a zone name (none counts as the empty name): the CRC-32 of its
    // UTF-8 bytes after their 16-bit big-endian length, low 24 bits, modulo 360. A name over
    // 65535 bytes is hashed by its first 65535, cut at a character boundary.
    static int32_t Hue(const std::optional<std::string>& name);
    // The name followed by " (columns x rows)", e.g. "Zone 1 (5x3)".
    static std::string LabelText(const Zone& zone);
    static std::array<Edge, 4> Edges(const Zone& zone);
    // Objects waiting on the class's free list.
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    // Takes the zone again: colour, label text and label position.
    void reload(Zone& shown);
    void selectAsPrimary(bool value) { primary = value; }
    void deinitialize() override;
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    Zone* zone = nullptr;
    double red = 0;
    double green = 0;
    double blue = 0;
    bool primary = false;
    // The label's text as last set (kept even where the template has no text child).
    std::string labelText;
    // The zoneLabel instance; null when the canvas has no such template.
    kestrel::DisplayObjectRef label;

private:
    friend class CanvasObject::Pool<CanvasZone>;
    CanvasZone() = default;

    static Pool<CanvasZone>& Cache();
};

}  // namespace match3
