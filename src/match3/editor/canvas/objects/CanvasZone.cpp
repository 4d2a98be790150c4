/*
 * Builds, colours and draws the view of a zone. Make takes an object from the free list, adds a
 * label where the canvas has a template for it, and calls reload, which stores the colour and
 * label text. Each draw then reads the bounds through the stored zone pointer, so the zone has to
 * stay alive until the view is reloaded with another zone or disposed. Disposal clears the label
 * and the pointer before the object returns to the free list.
 */
#include "match3/editor/canvas/objects/CanvasZone.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Zone.h"
#include "math/CRC32.h"
#include "math/HSV.h"
#include "math/Matrix2D.h"
#include "utils/ByteArray.h"

namespace match3 {

static constexpr double CanvasZoneCell = 50;
static constexpr size_t CanvasZoneNameLimit = 65535;

CanvasObject::Pool<CanvasZone>& CanvasZone::Cache() {
    // Allocated once and not destroyed at exit, so a view disposed late still finds its free list.
    static Pool<CanvasZone>* pool = new Pool<CanvasZone>();
    return *pool;
}

size_t CanvasZone::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasZone::layer() const {
    return CanvasLayer::Zone;
}

int32_t CanvasZone::Hue(const std::optional<std::string>& name) {
    std::string_view text = name ? std::string_view(*name) : std::string_view();
    if (text.size() > CanvasZoneNameLimit) {
        // The length field holds 16 bits; the cut steps back off a character's continuation
        // bytes so the hashed prefix is still whole UTF-8.
        size_t cut = CanvasZoneNameLimit;
        // text[cut] is the first byte left out. With a two-byte character at 65534 and 65535, that
        // byte is a continuation, so cut drops to 65534 and the character is left out whole.
        while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut);
    }
    kestrel::ByteArray bytes;
    bytes.writeUnsignedShort(static_cast<uint16_t>(text.size()), kestrel::Endian::BigEndian);
    bytes.writeUTFBytes(text);
    return static_cast<int32_t>((kestrel::CRC32::hash(bytes) & 0xFFFFFF) % 360);
}

std::string CanvasZone::LabelText(const Zone& zone) {
    // The bounds are inclusive, hence the 1: columns 2 to 6 give 5. Widening comes before the
    // subtraction, so far-apart bounds do not overflow.
    const int64_t columns = static_cast<int64_t>(zone.maxColumn) - zone.minColumn + 1;
    const int64_t rows = static_cast<int64_t>(zone.maxRow) - zone.minRow + 1;
    return zone.name.value_or("") + " (" + std::to_string(columns) + "x" + std::to_string(rows) +
           ")";
}

// Each strip starts at the corner where the previous one ends. Columns 1 to 3 and rows 0 to 1 give
// left 50, top 0, right 200 and bottom 100: the top strip starts at (50, 0) with length 3, the
// right at (200, 0) with length 2, the bottom at (200, 100) with length 3, the left at (50, 100)
// with length 2.
std::array<CanvasZone::Edge, 4> CanvasZone::Edges(const Zone& zone) {
    const double left = zone.minColumn * CanvasZoneCell;
    const double top = zone.minRow * CanvasZoneCell;
    const double right = (static_cast<double>(zone.maxColumn) + 1) * CanvasZoneCell;
    const double bottom = (static_cast<double>(zone.maxRow) + 1) * CanvasZoneCell;
    const double columns = static_cast<double>(zone.maxColumn) - zone.minColumn + 1;
    const double rows = static_cast<double>(zone.maxRow) - zone.minRow + 1;
    const double pi = std::numbers::pi;
    return {{{left, top, 0, columns},
             {right, top, pi / 2, rows},
             {right, bottom, pi, columns},
             {left, bottom, 3 * pi / 2, rows}}};
}

kestrel::DisplayRef<CanvasZone> CanvasZone::Make(CanvasField& field, Zone& zone) {
    kestrel::DisplayRef<CanvasZone> view = Cache().take();
    view->initializeObject(field);
    // deinitialize leaves this flag alone, so a reused view would otherwise keep its last
    // selection.
    view->primary = false;
    if (field.resources.zoneLabel) {
        view->label = field.resources.zoneLabel->createInstance();
        view->appendChild(view->label.get());
    }
    view->reload(zone);
    return view;
}

void CanvasZone::reload(Zone& shown) {
    zone = &shown;
    const uint32_t rgb = kestrel::HSV::ToRGB(Hue(shown.name), 0.95, 0.95);
    red = ((rgb >> 16) & 255) / 255.0;
    green = ((rgb >> 8) & 255) / 255.0;
    blue = (rgb & 255) / 255.0;
    labelText = LabelText(shown);
    if (!label)
        return;
    if (auto* text = dynamic_cast<kestrel::Text*>(label->findChildByName("label")))
        text->setText(labelText);
    // Halving the sum of the inclusive bounds gives the middle cell, and the added 0.5 its centre:
    // columns 1 to 3 give (2 + 0.5) * 50 = 125, midway between 50 and 200.
    label->transform().setPosition(
        ((static_cast<double>(shown.minColumn) + shown.maxColumn) * 0.5 + 0.5) * CanvasZoneCell,
        ((static_cast<double>(shown.minRow) + shown.maxRow) * 0.5 + 0.5) * CanvasZoneCell);
}

void CanvasZone::doOwnRender(kestrel::Render2D& render) {
    if (!zone || !canvas)
        return;
    if (kestrel::DisplayObject* stamp = canvas->resources.zoneBorder.get()) {
        render.pushColor(red, green, blue, primary ? 1 : 0.1, 1);
        for (const Edge& edge : Edges(*zone)) {
            const double c = std::cos(edge.rotation), s = std::sin(edge.rotation);
            // The length scales only the strip's local x, before the turn, so a longer edge does
            // not get a thicker border.
            render.pushMatrix(
                kestrel::Matrix2D(c * edge.scaleX, -s, edge.x, s * edge.scaleX, c, edge.y));
            stamp->render(render);
            render.popMatrix();
        }
        render.popColor();
    }
    // Set after the stamps have drawn, so the fill does not depend on a texture they used.
    render.setTexture(0, render.empty_texture());
    render.pushColor(red, green, blue, primary ? 0.5 : 0.3, 1);
    render.drawQuad(zone->minColumn * CanvasZoneCell, zone->minRow * CanvasZoneCell,
                    (static_cast<double>(zone->maxColumn) + 1) * CanvasZoneCell,
                    (static_cast<double>(zone->maxRow) + 1) * CanvasZoneCell, 0, 0, 0, 0);
    render.popColor();
}

void CanvasZone::deinitialize() {
    if (label) {
        label->removeFromParent();
        label->dispose();
        label = nullptr;
    }
    zone = nullptr;
    labelText.clear();
    CanvasObject::deinitialize();
}

void CanvasZone::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
