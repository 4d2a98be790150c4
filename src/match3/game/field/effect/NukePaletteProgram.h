#pragma once
// The nuke's palette program: it replaces the 2D renderer's textured program while a nuke
// draws and tints every pixel with the colour of a scrolling palette taken at the pixel's
// distance from the nuke's centre. Registers: vertex constants 0 to 3 the projection, 4 to 6
// the rows of the inverse of the drawing matrix (the point mapped back into the nuke's
// drawing space), 7 the centre and 1 / cell size; fragment constant 0 (phase, Mul,
// 1 / (2 Exp), 0), 1 (0, 0, (UseColor + 0.5) / 8, 0); sampler 0 the drawn texture, 3 the
// palette (repeat, nearest), eight columns wide. Per pixel: palette(column, phase + Mul
// d^(1 / Exp)) x vertex colour x texture, d the distance in cells. The standard vertex of the
// renderer: position, texture coordinates, packed colour.

#include "render/RenderProgram.h"

namespace match3 {

class NukePaletteProgram {
public:
    static const kestrel::VertexShader VS;
    static const kestrel::FragmentShader FS;
    static constexpr int32_t PaletteSlot = 3;
    static constexpr int32_t PaletteColumns = 8;
};

}  // namespace match3
