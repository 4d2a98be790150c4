/*
 * Each shader stage is written twice, in register assembly and in GLSL ES 3.00, so a change to one
 * text has to be made in the other as well.
 */
#include "match3/model/match/opponent/AvatarCircleProgram.h"

namespace match3 {

// The GLSL text spells m44 out as four dot products because each vc register holds one row of the
// matrix; building a mat4 from the four would take them as columns.
const kestrel::VertexShader AvatarCircleProgram::VS(
    "m44 op, va0, vc0\n"
    "mov v0, va1\n"
    "mov v1, va2\n"
    "mov v2, va3",
    R"(#version 300 es
layout(location = 0) in vec2 va0;
layout(location = 1) in vec2 va1;
layout(location = 2) in vec4 va2;
layout(location = 3) in vec2 va3;
uniform vec4 vc[128];
out vec2 uv;
out vec4 tint;
out vec2 circle;
void main() {
    vec4 p = vec4(va0, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    uv = va1;
    tint = va2;
    circle = va3;
}
)");

// kil discards when its operand is below 0: radius − (x² + y²).
const kestrel::FragmentShader AvatarCircleProgram::FS(
    "mul ft1.xy, v2.xy, v2.xy\n"
    "add ft1.x, ft1.x, ft1.y\n"
    "sub ft1.x, fc0.x, ft1.x\n"
    "kil ft1.x\n"
    "tex ft0, v0, fs0 <2d,linear,nomip>\n"
    "mul oc, ft0, v1",
    R"(#version 300 es
precision highp float;
uniform vec4 fc[64];
uniform sampler2D fs0;
in vec2 uv;
in vec4 tint;
in vec2 circle;
out vec4 color;
void main() {
    if (dot(circle, circle) > fc[0].x)
        discard;
    color = tint * texture(fs0, uv);
}
)");

}  // namespace match3
