#pragma once
// The renderer of the board's liquid layers.
//
// First cut: its shader pair only, a placeholder that draws the texture of sampler 0 under
// the current matrix, so that the field resources' liquid program links on the device; the
// liquid shading comes with the liquid views.
// Issue 66 builds the rest.

#include "render/RenderProgram.h"

namespace match3 {

class LiquidRenderer {
public:
    static const kestrel::VertexShader VS;
    static const kestrel::FragmentShader FS;
};

}  // namespace match3
