#include "match3/engine/trigger/NukePattern.h"

#include <string>
#include <vector>

namespace match3 {

namespace {

enum class Variant { Left, Top, Right, Bottom, TopLeft };

// One mirror pass: maps a base offset (r, c) to its image, or reports it skipped.
struct Pass {
    int32_t rowSign, rowShift, columnSign, columnShift;
    // Skip offsets on the mirror axis: 'r' when r = 0, 'c' when c = 0, 0 for none.
    char skipOn;
};

// The four passes of each variant, in order: image row = sign * r + shift (likewise column).
const Pass Passes[5][4] = {
    // left: (r, c), (-r, c) unless r = 0, (r, -c - 1), (-r, -c - 1) unless r = 0
    {{1, 0, 1, 0, 0}, {-1, 0, 1, 0, 'r'}, {1, 0, -1, -1, 0}, {-1, 0, -1, -1, 'r'}},
    // top: (r, c), (r, -c) unless c = 0, (-r - 1, c), (-r - 1, -c) unless c = 0
    {{1, 0, 1, 0, 0}, {1, 0, -1, 0, 'c'}, {-1, -1, 1, 0, 0}, {-1, -1, -1, 0, 'c'}},
    // right: (r, c + 1), (-r, c + 1) unless r = 0, (r, -c), (-r, -c) unless r = 0
    {{1, 0, 1, 1, 0}, {-1, 0, 1, 1, 'r'}, {1, 0, -1, 0, 0}, {-1, 0, -1, 0, 'r'}},
    // bottom: (-r, c), (-r, -c) unless c = 0, (r + 1, c), (r + 1, -c) unless c = 0
    {{-1, 0, 1, 0, 0}, {-1, 0, -1, 0, 'c'}, {1, 1, 1, 0, 0}, {1, 1, -1, 0, 'c'}},
    // top-left: (r + 1, c + 1), (-r, c + 1), (r + 1, -c), (-r, -c)
    {{1, 1, 1, 1, 0}, {-1, 0, 1, 1, 0}, {1, 1, -1, 0, 0}, {-1, 0, -1, 0, 0}},
};

const char* const Suffixes[5] = {"@left", "@top", "@right", "@bottom", "@top-left"};

ExplosionPattern variant(const ExplosionPattern& base, Variant which) {
    const auto v = static_cast<size_t>(which);
    ExplosionPattern out(base.id() + Suffixes[v]);
    const std::vector<ExplosionWavePattern>& waves = base.waves();
    for (size_t w = 0; w < waves.size(); ++w) {
        const ExplosionWavePattern& wave = waves[w];
        if (!wave.pattern) {
            out.addWave(wave.time, nullptr);
            continue;
        }
        // Each pass maps every base offset at most once.
        std::vector<const CellOffset*> offsets;
        offsets.reserve(4 * wave.pattern->pattern.size());
        for (const Pass& pass : Passes[v]) {
            for (const CellOffset* o : wave.pattern->pattern) {
                if ((pass.skipOn == 'r' && o->row == 0) || (pass.skipOn == 'c' && o->column == 0))
                    continue;
                offsets.push_back(CellOffset::Get(pass.rowSign * o->row + pass.rowShift,
                                                  pass.columnSign * o->column + pass.columnShift));
            }
        }
        // The name built in place: a chain of + would allocate once per link.
        const std::string index = std::to_string(w);
        std::string name;
        name.reserve(out.id().size() + 1 + index.size());
        name.append(out.id()).append(1, '@').append(index);
        out.addWave(wave.time,
                    std::make_shared<const CellsPattern>(std::move(offsets), std::move(name)));
    }
    return out;
}

}  // namespace

std::unique_ptr<NukePattern> NukePattern::make(const ExplosionPattern& base) {
    return std::unique_ptr<NukePattern>(new NukePattern(
        variant(base, Variant::Left), variant(base, Variant::Top), variant(base, Variant::Right),
        variant(base, Variant::Bottom), variant(base, Variant::TopLeft)));
}

const ExplosionPattern& NukePattern::select(int32_t primaryRow, int32_t primaryColumn,
                                            int32_t secondaryRow, int32_t secondaryColumn) const {
    if (primaryRow == secondaryRow)
        return primaryColumn > secondaryColumn ? left : right;
    return primaryRow > secondaryRow ? top : bottom;
}

}  // namespace match3
