#pragma once
// A basket of up to four cats, each of a colour. A match or splash picks one cat of a colour
// it carries, any other hit one cat of any colour, a destroying hit every cat; picked cats
// leave together a moment later and the basket leaves with its last cat. Saved as
// "catsbusket".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverCatsBusket : public PooledCover<CoverCatsBusket> {
public:
    static constexpr int32_t NumCats = 4;
    static constexpr const char* ID = "catsbusket";
    static const char* const ColorKeys[NumCats];
    static const CoverEventID CatRemoveID;

    // An empty basket; its cats are put in with insertColor.
    static CoverCatsBusket* Make(Field& field);
    static CoverCatsBusket* Read(Field& field, kestrel::IRead& archive);

    void insertColor(int32_t slot, EngineColor* color);
    EngineColor* colorAt(int32_t slot) const { return catsColors[static_cast<size_t>(slot)]; }
    const std::vector<int32_t>& pickedCats() const { return picked; }

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return ID; }
    // The colour index of each slot that holds a cat; a colour index outside the engine's
    // colours raises "invalid_cat_color".
    void read(Match3Engine& engine, kestrel::IRead& archive) override;
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool isBlocker() const override { return !isDestroyed(); }
    bool canSeeThrough(Field&) const override { return false; }
    bool willRespondToNearMatch(Field& field, const EngineColor* color) const override;
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    void onSyncToField(Field& field) override;

private:
    bool isPicked(int32_t slot) const;
    void pick(Field& field, int32_t slot);
    void removePicked(Field& field);

    std::array<EngineColor*, NumCats> catsColors{};
    std::vector<int32_t> picked;
    int32_t nextCatRemoval = 0;
};

}  // namespace match3
