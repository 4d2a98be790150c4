#pragma once
// The duck pond, the cage, the bush and the blooplet box: two-by-two covers whose main piece
// counts down one level per hit and destroys every piece at zero. A bush at zero converts:
// it lays golden tiles around itself a tick later and goes. A blooplet box grows one
// blooplet back (up to 4) when it lost none since its last turn start.

#include <cstdint>
#include <string_view>

#include "match3/engine/field/cover/CoverEventID.h"
#include "match3/engine/field/cover/TwoByTwoPiece.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

class CoverDucksPiece : public TwoByTwoPiece<CoverDucksPiece> {
public:
    static constexpr int32_t Layer = CoverLayer::Ducks;
    static constexpr bool ErasesAllCovers = true;
    static constexpr std::string_view ID = "ducks";
    static constexpr bool RespondsNearby = true;

    static CoverDucksPiece* Make(Field& field, int32_t piece, int32_t maxDucks, int32_t ducks);
    void save(kestrel::IStore& store) const override;
    bool doHit(Field& field, const HitSource& hitSource);
    int32_t levelsLeft(Field&) const { return ducks; }

    int32_t ducks = 0;
    int32_t maxDucks = 0;
};

class CoverCagePiece : public TwoByTwoPiece<CoverCagePiece> {
public:
    static constexpr int32_t Layer = CoverLayer::Cage;
    static constexpr bool ErasesAllCovers = false;
    static constexpr std::string_view ID = "cage";
    static constexpr bool RespondsNearby = false;

    static CoverCagePiece* Make(Field& field, int32_t piece, int32_t level);
    void save(kestrel::IStore& store) const override;
    bool doHit(Field& field, const HitSource& hitSource);
    int32_t levelsLeft(Field&) const { return level; }

    int32_t level = 0;
};

class CoverBushPiece : public TwoByTwoPiece<CoverBushPiece> {
public:
    static constexpr int32_t Layer = CoverLayer::Bush;
    static constexpr bool ErasesAllCovers = true;
    static constexpr std::string_view ID = "bush";
    static constexpr bool RespondsNearby = true;
    static const CoverEventID ConvertID;

    static CoverBushPiece* Make(Field& field, int32_t piece, int32_t level);
    // "piece" and "level" (default 0).
    static CoverBushPiece* Read(Field& field, kestrel::IRead& archive);
    void save(kestrel::IStore& store) const override;
    bool willAcceptHit(Field&, const HitSource&) const override { return !converting; }
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool doHit(Field& field, const HitSource& hitSource);
    int32_t levelsLeft(Field&) const { return level; }

    int32_t level = 0;
    bool converting = false;
};

class CoverBloopletPiece : public TwoByTwoPiece<CoverBloopletPiece> {
public:
    static constexpr int32_t Layer = CoverLayer::Blooplet;
    static constexpr bool ErasesAllCovers = true;
    static constexpr std::string_view ID = "blooplet";
    static constexpr bool RespondsNearby = true;
    static constexpr int32_t MaxRegrowth = 4;

    static CoverBloopletPiece* Make(Field& field, int32_t piece, int32_t count);
    // "piece" and "count" (default 0).
    static CoverBloopletPiece* Read(Field& field, kestrel::IRead& archive);
    void save(kestrel::IStore& store) const override;
    void onSyncToField(Field& field) override;
    void onPreMove(Field& field) override;
    bool isTimeSensitive(int32_t levels) const override { return levels < MaxRegrowth; }
    bool doHit(Field& field, const HitSource& hitSource);
    int32_t levelsLeft(Field&) const { return count; }
    // A main piece armed at its last turn start and below 4 grows one blooplet back.
    void sleep(Field& field) override;

    int32_t count = 0;
    bool shouldSleep = false;
};

}  // namespace match3
