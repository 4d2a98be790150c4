// The web build's page of the demo on screen: the match store's end-to-end GPU test
// (tests/shell/egl/MatchStoreGpuTest.cpp) runs in the browser's WebGL 2 context, its frames
// compared with the golden images drawn on llvmpipe within the same tolerance. The store and
// the images are embedded under the page's "/" (the test data root). Its verdict is printed
// under "match-store: " (BrowserVerdictPrinter).

#include <gtest/gtest.h>

#include "support/BrowserVerdictPrinter.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto* verdict = new kestrel::testsupport::BrowserVerdictPrinter("match-store: ");
    ::testing::UnitTest::GetInstance()->listeners().Append(verdict);
    return RUN_ALL_TESTS();
}
