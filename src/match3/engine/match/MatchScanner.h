#pragma once
// Finds matches, builds match groups and makes bonuses.

namespace match3 {

class Field;
class Match3Engine;

class MatchScanner {
public:
    MatchScanner(Match3Engine& engine, Field& field) : engine_(engine), field_(field) {}
    MatchScanner(const MatchScanner&) = delete;
    MatchScanner& operator=(const MatchScanner&) = delete;
    void reset() {}
    Match3Engine& engine() const { return engine_; }
    Field& field() const { return field_; }

private:
    Match3Engine& engine_;
    Field& field_;
};

}  // namespace match3
