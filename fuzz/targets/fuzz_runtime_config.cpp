// The hotfix reader over an arbitrary runtime configuration: it either finds no hotfix, finds
// one whose signature verifies under the key and whose build range holds the build, or refuses the
// text with an error; a hotfix it accepts is never blank, and reading the same text twice gives the
// same answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match3/app/utils/HotfixFetcher.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

// The public key of the seed corpus (tests/tools/runtime_config_seeds.py).
constexpr const char* SeedKey = "bnoc3Smwt4/ROvTFWY/v9O8qlxZuPKby5Pv8zYBQW/E=";
// The build the seeds' good hotfix is for.
constexpr const char* SeedBuild = "1.275.612";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::textOf(data, size));
    std::string hotfix;
    if (!fuzz::readsCleanly(
            [&] { hotfix = match3::HotfixFetcher::HotfixOf(text, SeedKey, SeedBuild); }))
        return 0;
    if (!hotfix.empty() && hotfix.find_first_not_of(" \t\r\n") == std::string::npos)
        fuzz::fault("a blank hotfix was handed on");
    std::string again;
    fuzz::mustSucceed("reading the same configuration again",
                      [&] { again = match3::HotfixFetcher::HotfixOf(text, SeedKey, SeedBuild); });
    fuzz::expectSame("the same configuration gives another hotfix", hotfix, again);
    return 0;
}
