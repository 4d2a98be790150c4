#pragma once
// The field objects of chests and banks. A chest shows its picture and plays what the
// presenter runs on it; a bank also carries a round label with the coins it still needs,
// which shakes on every coin and goes (once) when the count reaches 0 or when the bank goes
// while coins are still owed. Pooled.
//
// Not built yet: the label's text drawing (the aquarium level text style, 50 x 60 inside the
// circle); the label keeps its text (labelText).
// Issue 64 builds the rest.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverBank;
class CoverChest;
class EffectObject;

class ChestObject final : public CellLayerObject {
public:
    static ChestObject* Make(CoverChest& cover);

    CoverChest* cover() const { return cover_; }
    void dispose() override;

    std::string className() const override { return "match3::ChestObject"; }

private:
    friend class kestrel::FreeList<ChestObject>;
    ChestObject() = default;
    ~ChestObject() override = default;

    CoverChest* cover_ = nullptr;
};

class BankObject final : public CellLayerObject {
public:
    static constexpr double LabelX = 35;
    static constexpr double LabelY = -33;
    static constexpr double LabelTextWidth = 50;
    static constexpr double LabelTextHeight = 60;

    static BankObject* Make(CoverBank& cover);

    // The base, then the label over a fresh "Aquarium_circle" at (35, -33), following the bank.
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // A coin taken: the cover's level; the label shakes and shows it, and goes at 0.
    void hit();
    // "CoverBankDestroy" as the dead effect; the label goes too while coins were owed.
    void playDestroy();
    void hideWaveSpawn() override;
    // "#label": "spawn" and "destroy" run on the label; other tags go to the base.
    void notifyTag(const std::string& tag, const std::string& action) override;
    // A label that went on its own is forgotten.
    void onDisposed(FieldObject& object) override;
    void destroy() override;
    void dispose() override;

    CoverBank* cover() const { return cover_; }
    int32_t level() const { return level_; }
    EffectObject* label() const { return label_; }
    const std::string& labelText() const { return labelText_; }
    bool labelDestroyed() const { return labelDestroyed_; }

    std::string className() const override { return "match3::BankObject"; }

private:
    friend class kestrel::FreeList<BankObject>;
    BankObject() = default;
    ~BankObject() override = default;

    // In front of every effect: layer Effect, the largest token, "CoverBankLabelDestroy".
    void destroyLabel();

    CoverBank* cover_ = nullptr;
    int32_t level_ = 0;
    EffectObject* label_ = nullptr;
    std::string labelText_;
    bool labelDestroyed_ = false;
};

}  // namespace match3
