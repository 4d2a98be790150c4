#include "match3/game/field/resources/FieldResourceCatalogue.h"

#include <string>
#include <string_view>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "error/KestrelError.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/fossil/FossilType.h"

// The lookup order, which the screen's lookup trace follows: chips, then tiles and field
// pieces, then multi-cell covers, then effects with the lightning frame lists, then board
// sprites; inside each group the members in the order declared in the header. A numbered
// family runs from its first number up; a colour family runs over the exact colours purple,
// blue, green, orange, red, yellow (the frog tongues then take super); a row of two or three
// families looks the first family up whole before the next; the jewels run colour by colour,
// each colour's numbers in turn.

namespace match3 {

using kestrel::DisplayTemplatePtr;

namespace {

using Sprite = FieldResourceCatalogue::Sprite;
using Particle = FieldResourceCatalogue::Particle;

// The cast gives null both for a null symbol and for a template of another kind, so callers need
// one test for the two cases. The result shares ownership with the symbol passed in.
Sprite AsSprite(const DisplayTemplatePtr& symbol) {
    return std::dynamic_pointer_cast<const kestrel::SpriteTemplate>(symbol);
}

// Null for anything but a particle effect, also for a fallback picture, so a Particle member never
// holds a template its reader cannot play as particles.
Particle AsParticle(const DisplayTemplatePtr& symbol) {
    return std::dynamic_pointer_cast<const kestrel::ParticleEffectTemplate>(symbol);
}

// "Purple" for purple.
std::string Capitalized(std::string_view name) {
    // Works on a copy and changes the first letter only: "blue" becomes "Blue", while a name that
    // starts with a capital, a digit or nothing comes back as it was.
    std::string text(name);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Entry i of the list made from the number i + 1.
template <class T, size_t N, class Make>
void FillNumbered(std::array<T, N>& list, Make make) {
    // N is the length of the member array, so resizing the array in the header also changes which
    // symbols are looked up: five wafers ask for the numbers 1 to 5, and entry 4 holds number 5.
    for (size_t i = 0; i < N; ++i)
        list[i] = make(std::to_string(i + 1));
}

// For lists with a slot for each exact colour and no other. Readers must index with exact_index()
// as well; get_index() counts along the longer colour list and may point at another colour or past
// the end.
template <class T, class Make>
void FillByExactIndex(FieldResourceCatalogue::ByExactIndex<T>& list, Make make) {
    for (const Color* color : Color::Exacts)
        list[static_cast<size_t>(color->exact_index())] = make(*color);
}

// Visits the exact colours only, so in this longer list the slots of the other colours keep their
// empty value unless the caller fills them afterwards, as loadChips does for super.
template <class T, class Make>
void FillByPosition(FieldResourceCatalogue::ByPosition<T>& list, Make make) {
    for (const Color* color : Color::Exacts)
        list[static_cast<size_t>(color->get_index())] = make(*color);
}

// A jewel box's templates: base + "_" + colour + "_" + n by colour, then the bands base +
// "_band_" + colour, then the shadows base + "_shadow_" + n.
template <size_t N>
void LoadJewels(const ResourceBuilder& builder, const std::string& base,
                FieldResourceCatalogue::ByPosition<std::array<DisplayTemplatePtr, N>>& jewels,
                FieldResourceCatalogue::ByPosition<DisplayTemplatePtr>& bands,
                std::array<DisplayTemplatePtr, N>& shadows) {
    // With the base "CoverJewel" and purple, the names are "CoverJewel_purple_1" and so on,
    // "CoverJewel_band_purple" and "CoverJewel_shadow_1" and so on. N is deduced from both the
    // jewels and the shadows, so the two arrays must have the same length or the call does not
    // compile.
    const auto symbol = [&](const std::string& name) { return builder.getTemplate(name); };
    // The inner array is built whole for one colour before it is stored, which is what makes the
    // lookups run colour by colour.
    FillByPosition(jewels, [&](const Color& color) {
        std::array<DisplayTemplatePtr, N> family;
        const std::string prefix = base + "_" + std::string(color.getName()) + "_";
        FillNumbered(family, [&](const std::string& n) { return symbol(prefix + n); });
        return family;
    });
    // Bands use the same colour index as the jewels, so one get_index() value finds both.
    FillByPosition(bands, [&](const Color& color) {
        return symbol(base + "_band_" + std::string(color.getName()));
    });
    FillNumbered(shadows, [&](const std::string& n) { return symbol(base + "_shadow_" + n); });
}

// Frame k is id + "_" + k while it is a sprite.
std::vector<Sprite> FrameList(const ResourceBuilder& builder, const std::string& id) {
    // May come back empty when frame 0 is missing, so a reader must check the size before it picks
    // a frame.
    std::vector<Sprite> frames;
    for (size_t k = 0;; ++k) {
        // findTemplate is needed here because it gives nothing for a missing name; with
        // getTemplate, a fallback that is a sprite would keep the loop from ending. A gap ends the
        // list: with frames 0, 1 and 3 present, the result has two frames and the last lookup is
        // for frame 2.
        Sprite frame = AsSprite(builder.findTemplate(id + "_" + std::to_string(k)));
        if (!frame)
            return frames;
        frames.push_back(std::move(frame));
    }
}

}  // namespace

void FieldResourceCatalogue::loadCatalogue(ResourceBuilder& builder) {
    // The missing-symbol template serves as the sign that the builder was initialised. The test
    // comes before the first lookup, so a refused call leaves the members untouched.
    if (!builder.missingTemplate())
        throw kestrel::KestrelError("illegal_state",
                                    "the field resource catalogue needs an initialised builder");
    loadChips(builder);
    loadFieldPieces(builder);
    loadMultiCellCovers(builder);
    loadEffects(builder);
    loadBoardSprites(builder);
}

void FieldResourceCatalogue::loadChips(ResourceBuilder& builder) {
    const auto instance = [&](const std::string& name) { return builder.createObject(name); };
    // Combines the effect lookup with the kind check, for members that must hold a particle effect
    // or nothing.
    const auto particle = [&](const std::string& name) {
        return AsParticle(builder.getEffect(name));
    };
    chipBubble1_1 = instance("ChipBubble1_1");
    chipBubble2 = instance("ChipBubble2");
    chipBubble3 = instance("ChipBubble3");
    chipClamOpen = instance("ChipClam_Open");
    chipClamClosed = instance("ChipClam_Closed");
    // The running number stands in the middle and the "_1" is fixed: entry 2 is "ChipWafer_3_1".
    // The cookies, birds and frogs below have no such ending.
    FillNumbered(chip_wafers,
                 [&](const std::string& n) { return instance("ChipWafer_" + n + "_1"); });
    FillNumbered(chip_eggs, [&](const std::string& n) { return instance("ChipEgg_" + n + "_1"); });
    FillNumbered(chip_foods,
                 [&](const std::string& n) { return instance("ChipFood_" + n + "_1"); });
    FillNumbered(chip_cookies, [&](const std::string& n) { return instance("ChipCookie_" + n); });
    FillByExactIndex(chip_snails, [&](const Color& color) {
        return instance("ChipSnail_" + Capitalized(color.getName()));
    });
    FillByExactIndex(chip_waterfish, [&](const Color& color) {
        return instance("ChipWaterFish_" + Capitalized(color.getName()));
    });
    FillNumbered(chip_birds, [&](const std::string& n) { return instance("ChipBird_" + n); });
    chipBirdToSleepEffect = builder.getEffect("BirdToSleep");
    chipBirdWakeUpEffect = builder.getEffect("BirdWakingUp");
    chipBirdLurkingEffect = builder.getEffect("BirdLurking");
    FillNumbered(chip_frogs, [&](const std::string& n) { return instance("ChipFrog_" + n); });
    // Indexed by list position, unlike the snails and the waterfish, because super needs a slot
    // too and the exact-colour list has none for it.
    FillByPosition(chip_frog_tongues, [&](const Color& color) {
        return instance("ChipFrog_Tongue_" + Capitalized(color.getName()));
    });
    // The fill above passes over super, so its slot would stay empty without this line.
    chip_frog_tongues[static_cast<size_t>(Color::Super.get_index())] =
        instance("ChipFrog_Tongue_Super");
    characterChipView = instance("ChipBear");
    diamondChip = instance("ChipDiamond");
    FillNumbered(chipGrassBallNormal,
                 [&](const std::string& n) { return instance("ChipGrassBall_" + n); });
    FillNumbered(chipGrassBallDouble,
                 [&](const std::string& n) { return instance("ChipGrassBallDouble_" + n); });
    FillNumbered(chipGrassBallPink,
                 [&](const std::string& n) { return instance("ChipGrassBallPink_" + n); });
    // These go through the kind check, while the bird effects above are stored as whatever
    // template getEffect returned.
    altBombIdle = particle("AltBomb_idle");
    altOmniIdle = particle("AltOmni_idle");
    altMineIdle = particle("AltMine_idle");
    altLineVerticalIdle = particle("AltLineV_idle");
    altLineHorizontalIdle = particle("AltLineH_idle");
    altMineStart = particle("AltMine_start");
    altMineFly = particle("AltMine_fly");
    energycubeSubchip = instance("Energycube");
    energycubeBounceEffect = builder.getEffect("EnergycubeBounce");
}

void FieldResourceCatalogue::loadFieldPieces(ResourceBuilder& builder) {
    const auto instance = [&](const std::string& name) { return builder.createObject(name); };
    coverHoneyAny = instance("CoverHoney_Any");
    coverRedButterflyOverlay = instance("CoverRedButterfly_Overlay");
    coverVioletButterflyOverlay = instance("CoverVioletButterfly_Overlay");
    // Started, so that the first frame that draws it shows its particles already spawned.
    honeybee_1 = builder.getEffect("HoneyBee_active")->createInstance();
    // The cast is null when the created object is not a particle effect; the object is then kept
    // as it is, with nothing to start.
    if (auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(honeybee_1.get()))
        particles->updateSystems(0);
    honeybee_2 = instance("HoneyBee_2");
    // The same effect as honeybee_1, kept as a template so that readers can make instances of
    // their own beside the shared one.
    honeybee_active = AsParticle(builder.getEffect("HoneyBee_active"));
    // A probe among shared instances: when the symbol is missing this stays empty and no fallback
    // is drawn, so readers must test it.
    statueLastLayer = builder.findTemplate("CoverStatue_0_1");
    gumTile = instance("TileGum_1_1");
    gumConnectorHorizontal = instance("GumConnector_horizontal");
    gumConnectorVertical = instance("GumConnector_vertical");
    redButterflyConnector = instance("RedButterflyConnection");
    violetButterflyConnector = instance("VioletButterflyConnection");
    // The six ways to join two of four sides, with right worth 1, bottom 2, left 4 and top 8: 5 is
    // right and left, 10 is bottom and top, and the other four are corners, such as 3 for right
    // and bottom. The remaining ten slots stay empty.
    for (const size_t mask : {3, 5, 6, 9, 10, 12})
        beltTiles[mask] = instance("Belt_Tile_" + std::to_string(mask));
    belt_arrow = instance("BeltArrow");
    hotlava_idle = AsParticle(builder.getEffect("Hot_lava_idle"));
    coverGardenFlower = instance("CoverGarden_Flower");
    coverGardenEmpty = instance("CoverGarden_Empty");
    coverRecieverEnergyCube = instance("CoverEnergyCubeReciever_1_1");
    coverRecieverJam = instance("CoverJamReciever_1_1");
    cloudSingleTile = builder.getTemplate("CloudSingleTile");
    trapPointerEffect = builder.getEffect("Piggy_arrow");
    // The type's index picks the slot and its id the symbol. Each index must be below FossilCount,
    // so a type added with a higher index needs that constant raised, or this line writes past the
    // array.
    for (const FossilType* type : FossilType::All)
        fossils[static_cast<size_t>(type->index)] = instance("Fossil_" + std::string(type->id));
    valve_top = instance("ValveTop");
    valve_bottom = instance("ValveBottom");
    tripleBlockerLevel2 = instance("TripleBorder_layer_2");
    tripleBlockerLevel3 = instance("TripleBorder_layer_3");
    lineArrow = kestrel::DisplayObject::Make();
}

void FieldResourceCatalogue::loadMultiCellCovers(ResourceBuilder& builder) {
    const auto instance = [&](const std::string& name) { return builder.createObject(name); };
    // Used for parts kept as templates: a shared instance must not be moved or attached, but a
    // reader can create its own objects from a template.
    const auto symbol = [&](const std::string& name) { return builder.getTemplate(name); };
    const auto particle = [&](const std::string& name) {
        return AsParticle(builder.getEffect(name));
    };
    snake_head = instance("CoverSnake_head");
    snake_body = instance("CoverSnake_body");
    snake_tail = instance("CoverSnake_tail");
    snake_eyes = instance("CoverSnake_eyes");
    snake_stripe_head = symbol("CoverSnake_stripe_head");
    snake_stripe_body = symbol("CoverSnake_stripe_body");
    snake_stripe_middle = symbol("CoverSnake_stripe_middle");
    snake_stripe_tail = symbol("CoverSnake_stripe_tail");
    // The symbol ends in "final" although the member says tail_end, so a search for one does not
    // find the other.
    snake_stripe_tail_end = symbol("CoverSnake_stripe_final");
    cover_nest = instance("CoverNest");
    coverCatsBusket = instance("Basket");
    coverCatsBusketFence = symbol("Basket_Fence");
    coverCatsBusketFront = symbol("Basket_Front");
    coverCatsBusketShadow = symbol("Basket_Shadow");
    // Here the colour leads the name, as in "Purple_Cat_Fly" and, for the next list, "Purple_Cat".
    FillByExactIndex(coverCatsForFly, [&](const Color& color) {
        return symbol(Capitalized(color.getName()) + "_Cat_Fly");
    });
    FillByExactIndex(coverCatsForBusket, [&](const Color& color) {
        return symbol(Capitalized(color.getName()) + "_Cat");
    });
    coverJewelBox = instance("CoverJewel_Box");
    // The array sizes set the amount of work: six colours with 9 jewels each, 6 bands and 9
    // shadows make 69 lookups here, and the small box, with 7 jewels to a colour, makes 42 + 6 + 7
    // = 55.
    LoadJewels(builder, "CoverJewel", coverJewels, coverJewelBands, coverJewelShadow);
    coverJewelSmallBox = instance("CoverJewelSmall_Box");
    coverJewelSmallBoxTop = symbol("CoverJewelSmall_BoxTop");
    LoadJewels(builder, "CoverJewelSmall", coverJewelSmalls, coverJewelSmallBands,
               coverJewelSmallShadow);
    coverBoomberryPlate = instance("BoomberryPlate");
    boomberryActive = symbol("BoomberryActive");
    boomberryInactive = symbol("BoomberryInactive");
    coverBloopletBox = instance("CoverBlooplet_box");
    coverBloopletMaskFront = instance("CoverBlooplet_mask_front");
    coverBloopletMaskBack = instance("CoverBlooplet_mask_back");
    FillNumbered(coverBlooplets,
                 [&](const std::string& n) { return instance("CoverBlooplet_bloop_" + n); });
    // Entry i of the appear and disappear lists belongs to entry i of coverBlooplets, since all
    // three are numbered alike.
    FillNumbered(coverBloopletBloopAppear,
                 [&](const std::string& n) { return particle("CoverBlooplet_appear_" + n); });
    FillNumbered(coverBloopletBloopDisappear,
                 [&](const std::string& n) { return particle("CoverBlooplet_disappear_" + n); });
    // The colour name goes in as it is, giving "CoverDrill_purple", where the snails use
    // "ChipSnail_Purple"; passing it through Capitalized would ask for a different symbol.
    FillByPosition(coverDrillCore, [&](const Color& color) {
        return instance("CoverDrill_" + std::string(color.getName()));
    });
    // This list grows by appending, so without the clear a second load would add the bits again
    // behind the old ones.
    coverDrillBit.clear();
    for (size_t n = 1;; ++n) {
        // createObjectIfExists gives nothing for a missing symbol, which ends the loop;
        // createObject would hand out the fallback each time and the loop would never stop.
        // Numbering starts at 1, so "DrillBit_1" is entry 0, and three bits take four lookups.
        Instance bit = builder.createObjectIfExists("DrillBit_" + std::to_string(n));
        if (!bit)
            break;
        coverDrillBit.push_back(std::move(bit));
    }
    aquariumObject = instance("Aquarium");
    aquariumObjectEmpty = instance("Aquarium_empty");
    aquariumCircle = symbol("Aquarium_circle");
    bankObject = instance("CoverBank");
    chestObject = instance("CoverChest");
    liquidBubble = instance("LiquidBubble");
    bubbleBurstEffect = particle("Bubbles_drop");
    bubbleBurstHitEffect = particle("Bubble_water_hit2");
}

void FieldResourceCatalogue::loadEffects(ResourceBuilder& builder) {
    const auto effect = [&](const std::string& name) { return builder.getEffect(name); };
    bombExplosion = effect("BombExplosion");
    bombBigExplosion = effect("BombBigExplosion");
    superchipBombExplosion = effect("SuperChipExplosion");
    lineExplosion = effect("LineExplosion");
    lineLargeExplosion = effect("LineBigExplosion");
    lineArrowFlow = effect("LineArrowEffect");
    lineSnakeArrowFlow = effect("LineArrowEffect_snake");
    lineLargeArrowFlow = effect("LineBigArrowEffect");
    altLineArrow = effect("AltLineArrow");
    altLargeLineArrow = effect("AltLargeLineArrow");
    mineExplosion = effect("MineExplosion");
    supermineExplosion = effect("MineMineExplosion");
    missileLaunch = effect("MissileLaunch");
    snake_hit = effect("SnakeHit");
    snakeExplodeEffect = effect("SnakeExplode");
    foodParticle = effect("AcornParticle");
    foodAcornParticle = effect("AcornZerolvlParticle");
    swapSplash = effect("SwapSplash");
    swapBadSplash = effect("SwapBadSplash");
    bonusCell = effect("BonusCell");
    hintArrow = effect("HintArrow");
    volcanoParticleEffect = effect("VolcanoLavaParticle");
    roadRepairProjectile = effect("RoadRepairProjectile");
    sourcePortalTop = effect("SourcePortalTop");
    sourcePortalBottom = effect("SourcePortalBottom");
    targetPortalTop = effect("TargetPortalTop");
    targetPortalBottom = effect("TargetPortalBottom");
    beltPortalTop = effect("Belt_portal_top");
    beltPortalBottom = effect("Belt_portal_bottom");
    boosterHammerEffect = effect("BoosterHammerApply");
    boosterCrossEffect = effect("BoosterCrossApply");
    boosterHandBeginEffect = effect("BoosterHandApply");
    chestCoinParticle = effect("CoinTrail");
    // The one member here fetched with getTemplate: its name is looked up without the effect
    // prefix, so it must not be moved over to the effect lambda.
    fallAwayArrow = builder.getTemplate("ArrowFallaway");
    missileHit = effect("MissileHit");
    missilePreHit = effect("MissilePreHit");
    missileParticle = effect("Missile");
    hintBorderEffect = effect("HintBorder");
    hintCellEffect = effect("HintCell");
    // The number in the name grows by 3 for each quarter turn clockwise, from 0 for up to 9 for
    // left.
    handUp = effect("Tutorial_Hand0");
    handRight = effect("Tutorial_Hand3");
    handDown = effect("Tutorial_Hand6");
    handLeft = effect("Tutorial_Hand9");
    gravityEffect = effect("GravityHint");
    highlightedCell = effect("HighlightCell");
    // The number in the id tells the two lists apart and the frame number follows it, so the first
    // list starts with "Lightning_0_0" and the second with "Lightning_1_0".
    lightning_0 = FrameList(builder, "Lightning_0");
    lightning_1 = FrameList(builder, "Lightning_1");
    altlightning_0 = FrameList(builder, "AltLightning_0");
    altlightning_1 = FrameList(builder, "AltLightning_1");
}

void FieldResourceCatalogue::loadBoardSprites(ResourceBuilder& builder) {
    // For sprites a theme may lack: a missing name leaves the member empty.
    const auto probe = [&](const std::string& name) {
        return AsSprite(builder.findTemplate(name));
    };
    // A missing name gives the fallback first, which is kept only if it is itself a sprite, so the
    // pipe members can be empty as well.
    const auto sprite = [&](const std::string& name) {
        return AsSprite(builder.getTemplate(name));
    };
    cellLight = probe("CellLight");
    cellDark = probe("CellDark");
    cellCornerLight = probe("CellCornerLight");
    cellCornerDark = probe("CellCornerDark");
    // The mask is both the slot and the number in the name, starting at 0 and not at 1 as in the
    // numbered families. All sixteen are asked for, and those without a sprite stay empty.
    for (size_t mask = 0; mask < MaskCount; ++mask)
        cellBorder[mask] = probe("Border_Tile_" + std::to_string(mask));
    pipeHorizontalBase = sprite("PipeHorizontalBase");
    pipeHorizontalLeft = sprite("PipeHorizontalLeft");
    pipeHorizontalRight = sprite("PipeHorizontalRight");
    pipeVerticalBase = sprite("PipeVerticalBase");
    pipeVerticalTop = sprite("PipeVerticalTop");
    pipeVerticalBottom = sprite("PipeVerticalBottom");
}

}  // namespace match3
