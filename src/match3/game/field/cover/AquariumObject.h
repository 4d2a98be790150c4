#pragma once
// The field object of an aquarium: a one-cell blocker that lets out a fish on every hit. A
// finite aquarium shows the fish left on a round label riding at its top right and goes when
// the last is out; an endless one has no label and shows its empty picture while the level
// has no open aquarium goal (the field's aquarium manager tells it). Every hit turns the
// object's side, which the fish pickup takes over. Pooled. The presenter's hit bracket drives
// it: onHit at the start, showFishFlyOut at the end unless a pickup took the fish.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/cover/AquariumManager.h"

namespace kestrel {
template <class T>
class FreeList;
class Text;
}  // namespace kestrel

namespace match3 {

class AquariumView;
class CoverBound;
class EffectObject;

class AquariumObject final : public CellLayerObject, public AquariumManager::Aquarium {
public:
    static constexpr double LabelX = 19;
    static constexpr double LabelY = -12;
    static constexpr double LabelTextWidth = 50;
    static constexpr double LabelTextHeight = 60;

    static AquariumObject* Make(CoverBound& cover);

    bool infinite() const { return infinite_; }
    int32_t level() const { return level_; }
    bool addedToField() const { return added_; }
    AquariumView* aquariumView() const;
    // Null for an endless aquarium and off the field.
    EffectObject* label() const { return label_; }
    kestrel::Text* labelText() const { return labelText_; }

    // Set by a hit until its fish went to a pickup or flew out.
    bool shouldShowFish = false;

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void setHasTask(bool hasTask) override;
    void onHit();
    void showFishFlyOut();
    void playDestroy();
    void hideWaveSpawn() override;
    void notifyTag(const std::string& tag, const std::string& action) override;
    void dispose() override;

    std::string className() const override { return "match3::AquariumObject"; }

private:
    friend class kestrel::FreeList<AquariumObject>;
    AquariumObject() = default;
    ~AquariumObject() override = default;

    void createLabel(GameField& field);
    void removeLabel();
    void showLevel();

    CoverBound* cover_ = nullptr;
    int32_t level_ = 0;
    bool infinite_ = false;
    bool added_ = false;
    EffectObject* label_ = nullptr;
    kestrel::Text* labelText_ = nullptr;
};

}  // namespace match3
