#pragma once
// The field object of a bank. Besides its picture it carries a round label showing, in
// decimal, the coins it still needs: a fresh "Aquarium_circle" with a text of the aquarium's
// level style, 50 x 60, centred in the circle, riding at (35, -33) on the bank's container.
// The label shakes on every coin and goes (once) when the count reaches 0 or when the bank
// goes while coins are still owed. Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
class Text;
}  // namespace kestrel

namespace match3 {

class CoverBank;
class EffectObject;

class BankObject final : public CellLayerObject {
public:
    static constexpr double LabelX = 35;
    static constexpr double LabelY = -33;
    static constexpr double LabelTextWidth = 50;
    static constexpr double LabelTextHeight = 60;

    static BankObject* Make(CoverBank& cover);

    // The base, then the label (when the store has the circle), following the bank.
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
    // The number the label shows (kept when the label is gone).
    const std::string& labelText() const { return labelText_; }
    // The label's text object; null without a label.
    kestrel::Text* labelTextField() const { return labelTextField_; }
    bool labelDestroyed() const { return labelDestroyed_; }

    std::string className() const override { return "match3::BankObject"; }

private:
    friend class kestrel::FreeList<BankObject>;
    BankObject() = default;
    ~BankObject() override = default;

    void showLevel();
    // In front of every effect: layer Effect, the largest token, "CoverBankLabelDestroy".
    void destroyLabel();

    CoverBank* cover_ = nullptr;
    int32_t level_ = 0;
    EffectObject* label_ = nullptr;
    kestrel::Text* labelTextField_ = nullptr;
    std::string labelText_;
    bool labelDestroyed_ = false;
};

}  // namespace match3
