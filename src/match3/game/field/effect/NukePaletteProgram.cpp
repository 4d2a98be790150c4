/*
 * Defines the two shaders of the nuke's palette program, each written twice, as register assembly
 * and as GLSL ES 3.00, so a change to one form has to be made in the other. The vertex shader
 * works out the offset from the nuke's centre, and the fragment shader turns its length into a
 * palette coordinate.
 */
#include "match3/game/field/effect/NukePaletteProgram.h"

namespace match3 {

// v2 carries the vector from the point to the centre, in cells, with zero third and fourth
// components (vc4.w).
const kestrel::VertexShader NukePaletteProgram::VS(
    "m44 op, va0, vc0\n"
    "mov v0, va1\n"
    "mov v1, va2\n"
    "mov vt0, va0\n"
    "mov vt0.z, vc6.w\n"
    "dp3 vt1.x, vt0.xyz, vc4.xyz\n"
    "dp3 vt1.y, vt0.xyz, vc5.xyz\n"
    "sub vt1.xy, vc7.xy, vt1.xy\n"
    "mul vt1.xy, vt1.xy, vc7.zz\n"
    "mov vt1.zw, vc4.ww\n"
    "mov v2, vt1",
    R"(#version 300 es
layout(location = 0) in vec2 va0;
layout(location = 1) in vec2 va1;
layout(location = 2) in vec4 va2;
uniform vec4 vc[128];
out vec2 uv;
out vec4 tint;
out vec4 v_local_proj;
void main() {
    vec4 p = vec4(va0, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    uv = va1;
    tint = va2;
    vec3 q = vec3(va0, vc[6].w);
    vec2 local = vec2(dot(vc[4].xyz, q), dot(vc[5].xyz, q));
    v_local_proj = vec4((vc[7].xy - local) * vc[7].z, vc[4].w, vc[4].w);
}
)");

// With exponent 0.5, a squared distance of 4 gives 2; a scale of 0.1 and a phase of 0.9 make 1.1,
// which the repeating palette reads as 0.1.
const kestrel::FragmentShader NukePaletteProgram::FS(
    "dp3 ft0.x, v2.xyz, v2.xyz\n"
    "pow ft0.x, ft0.x, fc0.z\n"
    "mul ft0.x, ft0.x, fc0.y\n"
    "add ft0.y, ft0.x, fc0.x\n"
    "mov ft0.x, fc1.z\n"
    "tex ft1, ft0.xy, fs3 <2d,repeat,nearest,nomip>\n"
    "tex ft2, v0, fs0 <2d,linear,nomip>\n"
    "mul ft1, ft1, v1\n"
    "mul oc, ft1, ft2",
    R"(#version 300 es
precision highp float;
uniform vec4 fc[64];
uniform sampler2D fs0;
uniform sampler2D fs3;
in vec2 uv;
in vec4 tint;
in vec4 v_local_proj;
out vec4 color;
void main() {
    float d2 = dot(v_local_proj.xyz, v_local_proj.xyz);
    float offset = pow(d2, fc[0].z) * fc[0].y + fc[0].x;
    vec4 palette = texture(fs3, vec2(fc[1].z, offset));
    color = palette * tint * texture(fs0, uv);
}
)");

}  // namespace match3
