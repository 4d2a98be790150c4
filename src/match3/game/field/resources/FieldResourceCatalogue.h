#pragma once
// The single named visuals of a match screen: chips, covers, tiles and field pieces, the
// multi-cell covers, the effects played by the presenter and its helpers, the board sprites
// and the lightning frame lists. Every name is looked up once through the resource builder,
// along the theme chain that is current while loadCatalogue runs.
//
// Members come in a few kinds: a shared instance (DisplayObjectRef, made with createObject;
// a missing symbol gives an instance of the fallback), a template (getTemplate: the fallback
// when missing), a probe (findTemplate: empty when missing) and an effect (getEffect under
// the effect prefix, cached by name). Sprite members hold the result only when it is a
// sprite template and particle members only when it is a particle effect template; both are
// empty otherwise. Shared instances are drawn with their render under the reader's matrix and
// are never attached, moved or disposed by a reader.
//
// Colour lists are indexed by the colour's list position (Color::get_index, 8 long) or by
// its exact index (6 long); positions without a picture stay empty.

#include <array>
#include <memory>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "match3/level/Color.h"

namespace kestrel {
class ParticleEffectTemplate;
class SpriteTemplate;
}  // namespace kestrel

namespace match3 {

class ResourceBuilder;

class FieldResourceCatalogue {
public:
    using Instance = kestrel::DisplayObjectRef;
    using Template = kestrel::DisplayTemplatePtr;
    using Sprite = std::shared_ptr<const kestrel::SpriteTemplate>;
    using Particle = std::shared_ptr<const kestrel::ParticleEffectTemplate>;
    template <class T>
    using ByPosition = std::array<T, Color::Count>;
    template <class T>
    using ByExactIndex = std::array<T, Color::COLORS_EXACT_COUNT>;

    // Sizes of the numbered families.
    static constexpr size_t JewelCount = 9;
    static constexpr size_t SmallJewelCount = 7;
    static constexpr size_t BloopCount = 4;
    static constexpr size_t MaskCount = 16;
    static constexpr size_t FossilCount = 3;

    FieldResourceCatalogue() = default;
    FieldResourceCatalogue(const FieldResourceCatalogue&) = delete;
    FieldResourceCatalogue& operator=(const FieldResourceCatalogue&) = delete;

    // Looks every member up through the builder, which must be initialised.
    void loadCatalogue(ResourceBuilder& builder);

    // Chips.
    Instance chipBubble1_1, chipBubble2, chipBubble3;
    Instance chipClamOpen, chipClamClosed;
    std::array<Instance, 5> chip_wafers;
    std::array<Instance, 5> chip_eggs;
    std::array<Instance, 3> chip_foods;
    std::array<Instance, 3> chip_cookies;
    ByExactIndex<Instance> chip_snails;
    ByExactIndex<Instance> chip_waterfish;
    std::array<Instance, 2> chip_birds;
    Template chipBirdToSleepEffect, chipBirdWakeUpEffect, chipBirdLurkingEffect;
    std::array<Instance, 5> chip_frogs;
    // The six exact colours and super; colorless stays empty.
    ByPosition<Instance> chip_frog_tongues;
    Instance characterChipView;
    Instance diamondChip;
    std::array<Instance, 2> chipGrassBallNormal, chipGrassBallDouble, chipGrassBallPink;
    Particle altBombIdle, altOmniIdle, altMineIdle, altLineVerticalIdle, altLineHorizontalIdle;
    Particle altMineStart, altMineFly;
    Instance energycubeSubchip;
    Template energycubeBounceEffect;

    // Tiles, single-cell covers and field pieces.
    Instance coverHoneyAny;
    Instance coverRedButterflyOverlay, coverVioletButterflyOverlay;
    // An instance of the effect "HoneyBee_active", its particle systems started.
    Instance honeybee_1;
    Instance honeybee_2;
    Particle honeybee_active;
    Template statueLastLayer;
    Instance gumTile;
    Instance gumConnectorHorizontal, gumConnectorVertical;
    Instance redButterflyConnector, violetButterflyConnector;
    // By the mask of the two sides a belt piece joins (side bits right 0, bottom 1, left 2,
    // top 3): filled at 3, 5, 6, 9, 10 and 12.
    std::array<Instance, MaskCount> beltTiles;
    Instance belt_arrow;
    Particle hotlava_idle;
    Instance coverGardenFlower, coverGardenEmpty;
    Instance coverRecieverEnergyCube, coverRecieverJam;
    Template cloudSingleTile;
    Template trapPointerEffect;
    // By FossilType::index.
    std::array<Instance, FossilCount> fossils;
    Instance valve_top, valve_bottom;
    Instance tripleBlockerLevel2, tripleBlockerLevel3;
    // A new empty display object, not a symbol.
    Instance lineArrow;

    // Multi-cell covers and other field views.
    Instance snake_head, snake_body, snake_tail, snake_eyes;
    Template snake_stripe_head, snake_stripe_body, snake_stripe_middle, snake_stripe_tail,
        snake_stripe_tail_end;
    Instance cover_nest;
    Instance coverCatsBusket;
    Template coverCatsBusketFence, coverCatsBusketFront, coverCatsBusketShadow;
    ByExactIndex<Template> coverCatsForFly, coverCatsForBusket;
    Instance coverJewelBox;
    ByPosition<std::array<Template, JewelCount>> coverJewels;
    ByPosition<Template> coverJewelBands;
    std::array<Template, JewelCount> coverJewelShadow;
    Instance coverJewelSmallBox;
    Template coverJewelSmallBoxTop;
    ByPosition<std::array<Template, SmallJewelCount>> coverJewelSmalls;
    ByPosition<Template> coverJewelSmallBands;
    std::array<Template, SmallJewelCount> coverJewelSmallShadow;
    Instance coverBoomberryPlate;
    Template boomberryActive, boomberryInactive;
    Instance coverBloopletBox, coverBloopletMaskFront, coverBloopletMaskBack;
    std::array<Instance, BloopCount> coverBlooplets;
    std::array<Particle, BloopCount> coverBloopletBloopAppear, coverBloopletBloopDisappear;
    ByPosition<Instance> coverDrillCore;
    // One instance per "DrillBit_" + n, n = 1, 2, ... up to the first missing symbol.
    std::vector<Instance> coverDrillBit;
    Instance aquariumObject, aquariumObjectEmpty;
    Template aquariumCircle;
    Instance bankObject;
    Instance chestObject;
    Instance liquidBubble;
    Particle bubbleBurstEffect;
    Particle bubbleBurstHitEffect;

    // Effects of the presenter, the missiles, the hints and the interaction modes.
    Template bombExplosion, bombBigExplosion, superchipBombExplosion;
    Template lineExplosion, lineLargeExplosion;
    Template lineArrowFlow, lineSnakeArrowFlow, lineLargeArrowFlow;
    Template altLineArrow, altLargeLineArrow;
    Template mineExplosion, supermineExplosion;
    Template missileLaunch;
    Template snake_hit, snakeExplodeEffect;
    Template foodParticle, foodAcornParticle;
    Template swapSplash, swapBadSplash;
    Template bonusCell, hintArrow;
    Template volcanoParticleEffect, roadRepairProjectile;
    Template sourcePortalTop, sourcePortalBottom, targetPortalTop, targetPortalBottom;
    Template beltPortalTop, beltPortalBottom;
    Template boosterHammerEffect, boosterCrossEffect, boosterHandBeginEffect;
    Template chestCoinParticle;
    Template fallAwayArrow;
    Template missileHit, missilePreHit;
    Template missileParticle;
    Template hintBorderEffect, hintCellEffect;
    Template handUp, handRight, handDown, handLeft;
    Template gravityEffect;
    Template highlightedCell;
    // Frame k is the sprite id + "_" + k, from k = 0 up to the first missing or non-sprite
    // symbol.
    std::vector<Sprite> lightning_0, lightning_1, altlightning_0, altlightning_1;

    // Board sprites.
    Sprite cellLight, cellDark, cellCornerLight, cellCornerDark;
    // By the mask 0 to 15.
    std::array<Sprite, MaskCount> cellBorder;
    Sprite pipeHorizontalBase, pipeHorizontalLeft, pipeHorizontalRight;
    Sprite pipeVerticalBase, pipeVerticalTop, pipeVerticalBottom;

private:
    void loadChips(ResourceBuilder& builder);
    void loadFieldPieces(ResourceBuilder& builder);
    void loadMultiCellCovers(ResourceBuilder& builder);
    void loadEffects(ResourceBuilder& builder);
    void loadBoardSprites(ResourceBuilder& builder);
};

}  // namespace match3
