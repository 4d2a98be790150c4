/*
 * Loads four font images compiled into the program into both FreeType and HarfBuzz, shapes runs of
 * text with HarfBuzz and renders single glyphs with FreeType. Both libraries read the same bytes,
 * so a glyph index that shape returns can be handed to draw for the same face. Shaping is
 * independent of pixel size, while draw sets the size on the FreeType face and remembers it there.
 * The shaping buffer and the faces are shared between calls, so calls must not overlap.
 */
#include "platform/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <cmath>

#include "platform/text/PixelMath.h"

extern const unsigned char gemvale_font_sans[];
extern const unsigned long gemvale_font_sans_size;
extern const unsigned char gemvale_font_sans_bold[];
extern const unsigned long gemvale_font_sans_bold_size;
extern const unsigned char gemvale_font_mono[];
extern const unsigned long gemvale_font_mono_size;
extern const unsigned char gemvale_font_mono_bold[];
extern const unsigned long gemvale_font_mono_bold_size;

namespace kestrel::platform {

struct FontEngine::Impl {
    struct Face {
        FT_Face ft = nullptr;
        hb_blob_t* blob = nullptr;
        hb_face_t* hbFace = nullptr;
        hb_font_t* hbFont = nullptr;
        double upem = 2048;
        FaceMetrics metrics;
        // Size last set on ft. No request equals -1, because draw clamps to at least 1/64, so the
        // first draw sets a size.
        double pixelSize = -1;
    };
    FT_Library library = nullptr;
    Face faces[4];
    hb_buffer_t* buffer = nullptr;

    // Neither library copies the bytes, so they must outlive the face; the static font arrays do.
    void open(Face& face, const unsigned char* bytes, unsigned long size) {
        if (FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, &face.ft))
            throw TextUnavailableError("an embedded font does not load");
        face.blob =
            hb_blob_create(reinterpret_cast<const char*>(bytes), static_cast<unsigned int>(size),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face.hbFace = hb_face_create(face.blob, 0);
        face.hbFont = hb_font_create(face.hbFace);
        face.upem = face.ft->units_per_EM;
        // With the scale equal to the em size, positions come back in font units and shape divides
        // them by upem: an advance of 1024 in a 2048-unit em gives 0.5, or 6 units at font size
        // 12.
        hb_font_set_scale(face.hbFont, face.ft->units_per_EM, face.ft->units_per_EM);
        const double u = face.upem;
        face.metrics.ascender = face.ft->ascender / u;
        // FreeType's descender is negative below the baseline, so it is negated here and added in
        // the line gap: height 2400, ascender 1900 and descender -400 leave a gap of 100 units.
        face.metrics.descender = -face.ft->descender / u;
        face.metrics.lineGap = (face.ft->height - face.ft->ascender + face.ft->descender) / u;
        face.metrics.underlinePosition = -face.ft->underline_position / u;
        face.metrics.underlineThickness = face.ft->underline_thickness / u;
    }
};

FontEngine& FontEngine::Instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library))
        throw TextUnavailableError("the font library does not start");
    // The order must match the values of FontFace, which index this array.
    impl_->open(impl_->faces[0], gemvale_font_sans, gemvale_font_sans_size);
    impl_->open(impl_->faces[1], gemvale_font_sans_bold, gemvale_font_sans_bold_size);
    impl_->open(impl_->faces[2], gemvale_font_mono, gemvale_font_mono_size);
    impl_->open(impl_->faces[3], gemvale_font_mono_bold, gemvale_font_mono_bold_size);
    impl_->buffer = hb_buffer_create();
}

FontEngine::~FontEngine() {
    hb_buffer_destroy(impl_->buffer);
    for (Impl::Face& face : impl_->faces) {
        hb_font_destroy(face.hbFont);
        hb_face_destroy(face.hbFace);
        hb_blob_destroy(face.blob);
        // Faces go before the library, since FT_Done_FreeType frees whatever faces are still open.
        FT_Done_Face(face.ft);
    }
    FT_Done_FreeType(impl_->library);
}

const FaceMetrics& FontEngine::metrics(FontFace face) const {
    return impl_->faces[static_cast<int>(face)].metrics;
}

void FontEngine::shape(FontFace which, const std::u32string& text, size_t start, size_t end,
                       bool kerning, std::vector<ShapedGlyph>& out) {
    if (end <= start)
        return;
    Impl::Face& face = impl_->faces[static_cast<int>(which)];
    hb_buffer_t* buffer = impl_->buffer;
    // Clearing also drops the previous run's script and direction; the guess below fills in only
    // unset properties.
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the range as a window, so HarfBuzz sees the neighbouring
    // characters and clusters count from the start of text, not from start.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned int>(start),
                        static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    // HarfBuzz kerns by default, so turning kerning off takes an explicit 0.
    hb_feature_t kern{HB_TAG('k', 'e', 'r', 'n'), kerning ? 1u : 0u, HB_FEATURE_GLOBAL_START,
                      HB_FEATURE_GLOBAL_END};
    hb_shape(face.hbFont, buffer, &kern, 1);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    const double u = face.upem;
    // After shaping, codepoint holds a glyph index, no longer a character.
    for (unsigned int k = 0; k < count; ++k)
        out.push_back({info[k].codepoint, info[k].cluster, pos[k].x_advance / u,
                       pos[k].x_offset / u, pos[k].y_offset / u});
}

bool FontEngine::draw(FontFace which, uint32_t glyph, double pixelSize, bool oblique, double fx,
                      double fy, GlyphCoverage& out) {
    Impl::Face& face = impl_->faces[static_cast<int>(which)];
    const double px = ClampOr(pixelSize, 1.0 / 64, MaxPixelSize, 1);
    // Sizes are in 1/64 pixel, and at 72 dpi a point is a pixel: 12.5 becomes 800. A failed call
    // leaves the remembered size alone, so the next draw tries again.
    if (face.pixelSize != px) {
        if (FT_Set_Char_Size(face.ft, 0, SaturatingInt(std::round(px * 64)), 72, 72))
            return false;
        face.pixelSize = px;
    }
    // Matrix entries are 16.16 fixed point; the shear of 0.2 becomes 13107 and shifts points right
    // in proportion to their height.
    FT_Matrix matrix{0x10000, oblique ? static_cast<FT_Fixed>(ObliqueShear * 0x10000) : 0, 0,
                     0x10000};
    // FreeType's y axis points up, hence the minus: fx 0.25 and fy 0.5 give 16 and -32.
    FT_Vector delta{SaturatingInt(std::round(fx * 64)), SaturatingInt(std::round(-fy * 64))};
    // The transform stays on the face, so it is set on each draw; otherwise an upright glyph would
    // inherit an earlier slant.
    FT_Set_Transform(face.ft, &matrix, &delta);
    if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return false;
    if (FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL))
        return false;
    const FT_Bitmap& bitmap = face.ft->glyph->bitmap;
    // A space, for instance, has no pixels. On every false return out is left untouched.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    out.left = face.ft->glyph->bitmap_left;
    out.top = face.ft->glyph->bitmap_top;
    out.width = static_cast<int32_t>(bitmap.width);
    out.height = static_cast<int32_t>(bitmap.rows);
    out.pitch = bitmap.pitch;
    out.rows = bitmap.buffer;
    return true;
}

}  // namespace kestrel::platform
