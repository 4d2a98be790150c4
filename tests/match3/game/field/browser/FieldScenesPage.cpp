// The web build's page of the match field's golden scenes: every GPU test of the field (under
// tests/match3/game/field/**/egl/) runs in the browser's WebGL 2 context, each frame compared
// with its golden image within the same tolerance as on llvmpipe. Its verdict is printed under
// "field-scenes: " (BrowserVerdictPrinter). The board stores, the tunables, the fixture levels,
// the engine configuration and the images are embedded at their places under the test data
// root, which is the page's "/".
// SwiftShader gives the pixels on edges that fall on pixel centres (the window frame's pieces,
// turned and scaled pictures, tiny spark sprites) to the other side of a tie than llvmpipe, so
// some frames differ from llvmpipe's past the tolerance in a few hundred scattered edge pixels;
// for those the browser's own frames are kept as <name>.web.png (FieldGoldenImage.h). Opened
// with "frames" in its query (browser_golden.py --keep-frames), the page prints every frame
// that differs on the console.

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/BrowserVerdictPrinter.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (EM_ASM_INT({ return location.search.indexOf("frames") >= 0 ? 1 : 0; }) == 1)
        setenv("GEMVALE_PRINT_FRAMES", "1", 1);
    auto* verdict = new kestrel::testsupport::BrowserVerdictPrinter("field-scenes: ");
    ::testing::UnitTest::GetInstance()->listeners().Append(verdict);
    return RUN_ALL_TESTS();
}
