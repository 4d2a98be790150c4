// The end-to-end levels whose generators play sequences: one in the generator language, one in
// the older text form, each with loops, endless parts and texts that run out.

#include <initializer_list>
#include <utility>

#include "match3/level/Level.h"
#include "match3/level/generator/Generator.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

namespace {

// Gives the top generators of the listed columns their texts.
void sequences(Level& level, bool language,
               std::initializer_list<std::pair<int32_t, const char*>> texts) {
    for (const auto& [column, text] : texts) {
        Generator& generator = *level.field.generators.at(static_cast<size_t>(column));
        generator.sequence = text;
        generator.new_sequence = language;
    }
}

}  // namespace

std::unique_ptr<Level> SampleLevels::Sequences() {
    auto level = board(9, 6, 30);
    sequences(*level, true,
              {{0, "@(1, 2, 3)"},
               {2, "@[3: 1, 2: 2, 1: 5 L]"},
               {4, "2*(5, 4), 1 F, L-, 3+frozen v2, B"},
               {6, "5@{2: 5, 1: 6}"},
               {8, "@(5 T, 2*N)"}});
    task(*level, "red", 40);
    return level;
}

std::unique_ptr<Level> SampleLevels::LegacySequences() {
    auto level = board(9, 6, 30);
    sequences(*level, false,
              {{0, "12)"},
               {2, "(5*4*)"},
               {4, "3f 2-L 1B {4} dO ff 5|L"},
               {6, "5M(1?5)"},
               {8, "_6T S* 5"}});
    task(*level, "red", 40);
    return level;
}

}  // namespace match3
