#pragma once
// The web build's GPU tests draw into the page's canvas "#canvas", whose drawing buffer is the
// back buffer: a fresh canvas of the frame's size per test, so that neither a size nor a state
// of an earlier test's context is left in it.

#if defined(__EMSCRIPTEN__)

#include <emscripten/em_asm.h>

#include <cstdint>

namespace kestrel::testsupport {

inline void ReplaceCanvas(int32_t width, int32_t height) {
    EM_ASM(
        {
            var canvas = document.createElement('canvas');
            canvas.id = 'canvas';
            canvas.width = $0;
            canvas.height = $1;
            document.getElementById('canvas').replaceWith(canvas);
        },
        width, height);
}

}  // namespace kestrel::testsupport

#endif
