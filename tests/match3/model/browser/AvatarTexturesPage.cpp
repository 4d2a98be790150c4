// The web build's page of the avatar storages' textures: the storages' GPU test
// (tests/match3/model/user/avatar/egl/AvatarTextureGpuTest.cpp) in the browser's WebGL 2
// context, each size's texture read back against the slicer's cut within 2 per channel. It
// prints one line per test and a last line, "avatar-textures: PASS N of N" or
// "avatar-textures: FAIL ...", which tests/scripts/browser_golden.py reads from the console.

#include <gtest/gtest.h>

#include "support/BrowserVerdictPrinter.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto* verdict = new kestrel::testsupport::BrowserVerdictPrinter("avatar-textures: ");
    ::testing::UnitTest::GetInstance()->listeners().Append(verdict);
    return RUN_ALL_TESTS();
}
