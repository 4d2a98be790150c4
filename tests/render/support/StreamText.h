/*
 * Turns binary commands into lines that tests can compare. Starting at the first chunk, the loop
 * reads an opcode, formats its arguments and steps over the command's bytes, until an end opcode
 * leads to the next chunk or finishes the text. It neither flushes nor changes the device, so a
 * caller that wants pending draws included has to flush first, and the walk relies on an end
 * opcode closing each chunk.
 */
#pragma once
// Reads a device's recorded command stream back as one text line per command, following the
// chunk chain as the replay does.

#include <cstdio>
#include <string>
#include <vector>

#include "render/RenderDevice.h"

namespace kestrel::rendertest {

// Keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06", so values that
// differ only beyond that read the same.
inline std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

inline std::vector<std::string> StreamText(const RenderDevice& device) {
    using D = RenderDevice;
    const RenderDataBuffer& b = device.buffer;
    const auto& chunks = device.command_chunks();
    std::vector<std::string> out;
    size_t chunk = 0;
    int32_t at = chunks.at(0)->begin;
    // Both lambdas capture at by reference, so their offsets count from the start of the command
    // being read at that moment.
    const auto i = [&](int32_t o) { return std::to_string(b.loadI32(at + o)); };
    const auto f = [&](int32_t o) { return Num(b.loadF64(at + o)); };
    for (;;) {
        const int32_t op = b.loadI32(at);
        switch (op) {
            case D::CMD_END:
                if (chunk + 1 < chunks.size()) {
                    out.push_back("NEXT_CHUNK");
                    at = chunks[++chunk]->begin;
                    // Restarts the loop on the new chunk's first command, with no command size
                    // added.
                    continue;
                }
                out.push_back("END");
                return out;
            case D::CMD_CLEAR:
                out.push_back("CLEAR mask=" + i(4) + " " + f(8) + " " + f(16) + " " + f(24) + " " +
                              f(32) + " depth=" + f(40) + " stencil=" + i(48));
                // The steps are multiples of 8 bytes, which keeps the doubles at offsets divisible
                // by 8. Here the fields end at 4 + 4 + 5 * 8 + 4 = 52 and the step is 56.
                at += 56;
                break;
            case D::CMD_DRAW:
                out.push_back("DRAW ibo=" + i(4) + " first=" + i(8) + " count=" + i(12));
                at += 16;
                break;
            case D::CMD_SET_PROGRAM:
                out.push_back("PROGRAM " + i(4));
                at += 8;
                break;
            case D::CMD_SET_TEXTURE:
                out.push_back("TEXTURE " + i(4) + " " + i(8));
                at += 16;
                break;
            case D::CMD_SET_STREAM:
                out.push_back("STREAM " + i(4) + " " + i(8));
                at += 16;
                break;
            case D::CMD_SET_CONSTANT_VERTEX:
            case D::CMD_SET_CONSTANT_FRAGMENT:
                out.push_back(std::string(op == D::CMD_SET_CONSTANT_VERTEX ? "VC " : "FC ") + i(4) +
                              " " + f(8) + " " + f(16) + " " + f(24) + " " + f(32));
                at += 40;
                break;
            case D::CMD_SET_BLEND:
                out.push_back("BLEND " + i(4));
                at += 8;
                break;
            case D::CMD_SET_DEPTH:
                out.push_back("DEPTH " + i(4));
                at += 8;
                break;
            case D::CMD_SET_STENCIL_REF:
                out.push_back("STENCIL_REF " + i(4));
                at += 8;
                break;
            case D::CMD_SET_STENCIL_ACT:
                out.push_back("STENCIL_ACT " + i(4));
                at += 8;
                break;
            case D::CMD_BEGIN_RT:
                out.push_back("BEGIN_RT " + i(4) + " " + i(8));
                at += 16;
                break;
            case D::CMD_END_RT:
                out.push_back("END_RT");
                at += 8;
                break;
            case D::CMD_SET_SCISSORS:
                out.push_back("SCISSORS " + f(8) + " " + f(16) + " " + f(24) + " " + f(32));
                at += 40;
                break;
            case D::CMD_UNSET_SCISSORS:
                out.push_back("NO_SCISSORS");
                at += 8;
                break;
            case D::CMD_SET_SAMPLER:
                out.push_back("SAMPLER " + i(4) + " " + i(8));
                at += 16;
                break;
            default:
                // The size of an unknown command is not known either, so nothing after it can be
                // located. The text then ends without an END line.
                out.push_back("UNKNOWN " + std::to_string(op));
                return out;
        }
    }
}

}  // namespace kestrel::rendertest
