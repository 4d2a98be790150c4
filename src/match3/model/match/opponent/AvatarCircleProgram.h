#pragma once
// The spinner picture's program: the 2D renderer's textured drawing with every fragment outside
// a disc discarded. Registers: vertex constants 0 to 3 the projection; fragment constant 0's
// first component the squared radius of the disc in circle coordinates; sampler 0 the drawn
// texture (linear, no mipmaps, whatever the device's sampler state). The vertex: position,
// texture coordinates, packed colour, then the circle coordinates (attribute 3), which the
// fragment stage tests: x² + y² above the radius is discarded, the rest is colour × texel.

#include "render/RenderProgram.h"

namespace match3 {

class AvatarCircleProgram {
public:
    static const kestrel::VertexShader VS;
    static const kestrel::FragmentShader FS;
};

}  // namespace match3
