#pragma once
// The embedded fonts. DejaVu Sans, DejaVu Sans Mono and their bold faces are compiled into the
// binary, so they are there before the first text whatever Embed does; the application's main
// object calls it at start-up all the same. The bold face is the asset boldSansEmbedded, the name a
// format's font gives to choose it (platform/text/TextFormat).

#include "platform/text/TextFormat.h"

namespace kestrel {

class Fonts {
public:
    static constexpr const char* boldSansEmbedded = platform::BoldSansEmbedded;
    static void Embed() {}
};

}  // namespace kestrel
