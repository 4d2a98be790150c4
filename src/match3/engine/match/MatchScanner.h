#pragma once
// Finds matches, builds match groups and makes bonuses. A scan draws no random numbers and
// changes nothing on the board; until shapes are recognised, no scan finds a match.

#include <vector>

namespace match3 {

class EngineCell;
class Field;
class Match3Engine;

class MatchScanner {
public:
    MatchScanner(Match3Engine& engine, Field& field) : engine_(engine), field_(field) {}
    MatchScanner(const MatchScanner&) = delete;
    MatchScanner& operator=(const MatchScanner&) = delete;

    void reset() {}
    // Starts a scan; cells of colours in the field's locked match mask take part in no match
    // unless the locks are ignored.
    void beginMatch(bool ignoreLocks = false) { (void)ignoreLocks; }
    void scanMatchesAround(EngineCell& cell) { (void)cell; }
    bool hasMatch() const { return false; }
    // Appends the matched cells.
    void getMatchedCells(std::vector<EngineCell*>& out) const { (void)out; }
    // Joins the matched cells into groups and queues each group's hit at the current tick.
    void collectMatches() {}
    void endMatch() {}

    Match3Engine& engine() const { return engine_; }
    Field& field() const { return field_; }

private:
    Match3Engine& engine_;
    Field& field_;
};

}  // namespace match3
