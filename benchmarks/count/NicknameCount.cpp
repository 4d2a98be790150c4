// The bad-word filter of shown names in one process, for counting instructions under
// callgrind:
//   gemvale_nickname_count match N      N matches of a 15-character name against 2,000 words
//   gemvale_nickname_count translate N  N translations of another player's three-word "text:"
//                                       name against the same words
// Prints what it did and the allocations made after the first call; measure.sh subtracts the
// same program doing none.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "count/CountingAllocator.h"
#include "match3/model/user/NicknameMatcher.h"
#include "match3/model/user/UserProfileTranslator.h"

namespace {

// 2,000 words of 4 to 8 letters from a fixed sequence, none of them inside the names below.
std::string Words() {
    std::string words;
    uint32_t state = 1207;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1103515245u + 12345u;
        const int length = 4 + static_cast<int>((state >> 16) % 5);
        if (!words.empty())
            words += ',';
        for (int k = 0; k < length; ++k) {
            state = state * 1103515245u + 12345u;
            words += static_cast<char>('a' + (state >> 16) % 26);
        }
    }
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "match") != 0 && std::strcmp(argv[1], "translate") != 0)) {
        std::fprintf(stderr, "usage: %s match|translate COUNT\n", argv[0]);
        return 2;
    }
    const bool match = std::strcmp(argv[1], "match") == 0;
    const int count = std::atoi(argv[2]);
    match3::UserProfileTranslator translator;
    translator.addWords(Words());
    match3::NicknameMatcher matcher;
    const std::string words = Words();
    for (size_t at = 0; at <= words.size();) {
        const size_t comma = std::min(words.find(',', at), words.size());
        std::u16string word;
        for (size_t i = at; i < comma; ++i)
            word += static_cast<char16_t>(words[i]);
        matcher.addWord(word);
        at = comma + 1;
    }
    const std::u16string name = u"Sunny_D4ys_M4k3";
    int bad = 0;
    long long allocations = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 1)
            allocations = gemvale_bench::AllocationCount();
        if (match)
            bad += matcher.match(name) ? 1 : 0;
        else
            bad += translator.translateNickname("text:Sunny Days Maker", false) == "" ? 1 : 0;
    }
    if (count > 1)
        allocations = gemvale_bench::AllocationCount() - allocations;
    std::printf("%s %d bad %d allocations-after-first %lld\n", argv[1], count, bad,
                count > 1 ? allocations : 0);
    return 0;
}
