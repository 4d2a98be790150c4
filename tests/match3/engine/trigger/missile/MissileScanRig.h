/*
 * Gives the missile tests a small board and a way to read a scan back as text. A test lays chips,
 * covers and locks through the rig, calls scan(), then reads evaluation() or layers() while that
 * scan is still open. The search and the lock state are the ones inside the field's launcher, so a
 * test sees the same objects as the engine.
 */
#pragma once
// A piece rig with the field's missile target search: a missile hit, a builder of its own
// (Ambermoor layout, neighbourhood off unless a test turns it on) and helpers that describe
// the evaluation of a cell layer by layer as "levels c<content> b<blocks>[ pass]".

#include <string>
#include <vector>

#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvalScore.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileLockState.h"
#include "match3/engine/trigger/missile/MissileTargetSearch.h"

namespace match3::testing {

// A score as "tag (extra0,extra1,...)", with " chip" when it targets the chip.
inline std::string scoreText(const EvalScore& s) {
    std::string out = std::to_string(s.tag) + " (";
    for (int32_t i = 0; i < EvalScore::ExtraCount; ++i)
        out += (i ? "," : "") + std::to_string(s.extra(i));
    return out + ")" + (s.targetsChip ? " chip" : "");
}

struct MissileScanRig : PieceRig {
    explicit MissileScanRig(int32_t rows = 1, int32_t columns = 3,
                            const Match3EnginePreset& preset = EnginePresetRegistry::Ambermoor)
        : PieceRig(rows, columns, preset) {
        builder.setMode(EvalScoreBuilder::ModeAmbermoor);
    }
    // Runs before the PieceRig base is torn down, so the field and its launcher still exist. The
    // scan and the lock list hold pointers to cells and are emptied while those cells are alive.
    ~MissileScanRig() {
        search().clearScan();
        locks().clear();
        hit->dispose();
    }

    MissileTargetSearch& search() { return field.missileLauncher().search; }
    MissileLockState& locks() { return field.missileLauncher().locks; }

    void scan() {
        search().clearScan();
        search().scanTargetForSource(*hit, builder);
    }
    // Needs an open scan: after clearScan() the lookup returns null, and it is dereferenced here.
    CellEvaluation& evaluation(int32_t row, int32_t column) {
        return *search().getCellEvaluation(&cell(row, column));
    }
    // Follows the stack from the top layer down, so a honey cover over a chip gives the cover
    // first. A bare cell gives an empty vector.
    std::vector<std::string> layers(int32_t row, int32_t column) {
        std::vector<std::string> out;
        for (const EvaluationStack* l = evaluation(row, column).topStack; l; l = l->next)
            out.push_back(std::to_string(l->levels) + " c" + std::to_string(l->content) + " b" +
                          std::to_string(l->blocks) + (l->passesHit ? " pass" : ""));
        return out;
    }
    NormalChip* plainChip(int32_t row, int32_t column, int32_t color = 0) {
        NormalChip* chip = NormalChip::Make(field);
        chip->withColor(engine.colors().atIndex(color));
        cell(row, column).putChip(field, chip);
        return chip;
    }
    // The level counts from zero: level 0 makes a 1-level cover, level 1 reads as 2 levels in a
    // scan.
    CoverBound* bound(int32_t row, int32_t column, int32_t type, int32_t level) {
        CoverBound* cover = CoverBound::Make(field, type, level, false);
        cell(row, column).putCover(field, cover);
        return cover;
    }
    // Several locks on one cell are repeated entries of the list, so count 2 pushes the same
    // pointer twice.
    void lock(int32_t row, int32_t column, int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i)
            locks().targetedCells.push_back(&cell(row, column));
    }

    HitSource* hit =
        HitSource::Make(HitSource::ID_MISSILE, 0, 0, HitSource::FLAG_BYPASS_PROTECTION, nullptr);
    EvalScoreBuilder builder;
};

}  // namespace match3::testing
