#pragma once
// The shaders of the GPU tests and benchmarks: positions through the projection in vertex
// registers 0 to 3 by row, with texture coordinates in the 4-word layout.

#include "render/RenderDevice.h"
#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"

namespace kestrel::rendertest {

inline const VertexShader QuadVertex("m44 op, va0, vc0",
                                     R"(#version 300 es
layout(location = 0) in vec2 va0;
layout(location = 1) in vec2 va1;
uniform vec4 vc[128];
out vec2 uv;
void main() {
    vec4 p = vec4(va0, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    uv = va1;
}
)");

inline const FragmentShader QuadTextured("tex oc, v0, fs0",
                                         R"(#version 300 es
precision mediump float;
uniform sampler2D fs0;
in vec2 uv;
out vec4 color;
void main() { color = texture(fs0, uv); }
)");

inline const FragmentShader QuadColour("mov oc, fc0",
                                       R"(#version 300 es
precision mediump float;
uniform vec4 fc[64];
in vec2 uv;
out vec4 color;
void main() { color = fc[0]; }
)");

// Position at word 0, texture coordinates at word 2.
inline const VertexDescriptor QuadLayout(4, {{0, 0, RenderDevice::VBO_FORMAT_FLOAT2},
                                             {1, 2, RenderDevice::VBO_FORMAT_FLOAT2}});

}  // namespace kestrel::rendertest
