#include "platform/text/FontEngine.h"

// The web build carries no FreeType or HarfBuzz yet: the text engine refuses by name at its
// first use.

namespace kestrel::platform {

struct FontEngine::Impl {};

namespace {
[[noreturn]] void Refuse() {
    throw TextUnavailableError("text rendering is not available in the web build");
}
}  // namespace

FontEngine& FontEngine::Instance() {
    Refuse();
}

FontEngine::FontEngine() = default;
FontEngine::~FontEngine() = default;

const FaceMetrics& FontEngine::metrics(FontFace) const {
    Refuse();
}

void FontEngine::shape(FontFace, const std::u32string&, size_t, size_t, bool,
                       std::vector<ShapedGlyph>&) {
    Refuse();
}

bool FontEngine::draw(FontFace, uint32_t, double, bool, double, double, GlyphCoverage&) {
    Refuse();
}

}  // namespace kestrel::platform
