#include "match3/game/field/liquid/LiquidRenderer.h"

namespace match3 {

const kestrel::VertexShader LiquidRenderer::VS("m44 op, va0, vc0\nmov v0, va1", R"(#version 300 es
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

const kestrel::FragmentShader LiquidRenderer::FS("tex oc, v0, fs0 <2d,linear,nomip>",
                                                 R"(#version 300 es
precision mediump float;
uniform sampler2D fs0;
in vec2 uv;
out vec4 color;
void main() { color = texture(fs0, uv); }
)");

}  // namespace match3
