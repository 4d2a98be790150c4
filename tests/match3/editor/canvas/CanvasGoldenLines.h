#pragma once
// The lines of one kind of tests/data/editor-canvas/golden.txt, split into words after the
// kind.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/level/Color.h"

namespace testing_support {

inline std::vector<std::vector<std::string>> canvasGoldenLines(const std::string& kind) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-canvas/golden.txt");
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, word;
        words >> first;
        if (first != kind)
            continue;
        out.emplace_back();
        while (words >> word)
            out.back().push_back(word);
    }
    return out;
}

// The colour a golden line names.
inline const match3::Color& GoldenColor(const std::string& name) {
    for (const match3::Color* color : match3::Color::ALL)
        if (color->getName() == name)
            return *color;
    throw std::runtime_error("no colour " + name);
}

}  // namespace testing_support
