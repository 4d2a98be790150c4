// The board tunables read from a JSON text standing for the module's plain data: a module
// the record takes has its derived patterns, each the size its source gives, and two reads
// of it give the same record. A module it refuses fails cleanly with the framework's error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "match3/game/GameConstants.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"
#include "utils/ObjectUtil.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

size_t rightHalf(const match3::BlastPattern& pattern) {
    size_t n = 0;
    for (const match3::BlastPatternCell& cell : pattern.cells)
        n += cell.offsetColumn >= 0;
    return n;
}

bool sameCells(const match3::BlastPattern* a, const match3::BlastPattern* b) {
    if (!a || !b)
        return a == b;
    if (a->cells.size() != b->cells.size() || a->spline->sharpness != b->spline->sharpness)
        return false;
    for (size_t i = 0; i < a->cells.size(); ++i) {
        const match3::BlastPatternCell& x = a->cells[i];
        const match3::BlastPatternCell& y = b->cells[i];
        if (x.offsetRow != y.offsetRow || x.offsetColumn != y.offsetColumn)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(kestrel::fuzz::textOf(data, size));
    kestrel::Value value;
    if (!kestrel::fuzz::readsCleanly(
            [&] { value = kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text)); }) ||
        !value.isRecord())
        return 0;
    match3::GameConstants constants;
    if (!kestrel::fuzz::readsCleanly([&] { constants.parseData(constants, *value.asRecord()); }))
        return 0;
    check(constants.CellSize == 114);
    check(constants.BlastLineVer->cells.size() == constants.BlastLineHor->cells.size());
    check(constants.BlastOmniDoubleHor->cells.size() == 2 * rightHalf(*constants.BlastOmni));
    check(constants.BlastTintDoubleVer->cells.size() == 2 * rightHalf(*constants.BlastTint));
    match3::GameConstants again;
    kestrel::fuzz::mustSucceed("the second read",
                               [&] { again.parseData(again, *value.asRecord()); });
    check(again.ColorsNormal == constants.ColorsNormal && again.ColorsAlt == constants.ColorsAlt);
    check(sameCells(again.BlastBomb.get(), constants.BlastBomb.get()));
    check(sameCells(again.BlastOmniDoubleVer.get(), constants.BlastOmniDoubleVer.get()));
    return 0;
}
