// The web build's page of the demo on screen: the match store's end-to-end GPU test
// (tests/shell/egl/MatchStoreGpuTest.cpp) runs in the browser's WebGL 2 context, its frames
// compared with the golden images drawn on llvmpipe within the same tolerance, or with the
// browser's own where SwiftShader's edges differ. The store and the images are embedded under
// the page's "/" (the test data root). Its verdict is printed under "match-store: "
// (BrowserVerdictPrinter). Opened with "frames" in its query (browser_golden.py
// --keep-frames), the page prints every frame that differs on the console.

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/BrowserVerdictPrinter.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (EM_ASM_INT({ return location.search.indexOf("frames") >= 0 ? 1 : 0; }) == 1)
        setenv("GEMVALE_PRINT_FRAMES", "1", 1);
    auto* verdict = new kestrel::testsupport::BrowserVerdictPrinter("match-store: ");
    ::testing::UnitTest::GetInstance()->listeners().Append(verdict);
    return RUN_ALL_TESTS();
}
