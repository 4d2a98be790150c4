/*
 * Names the layer numbers by which ViewOrder compares views and the view container decides what to
 * skip. Apart from the three marker values at the top, only the order of the numbers matters to
 * that code, and the gaps leave room for a new layer without renumbering. A plain layer must be
 * above AfterParent, since ViewOrder::Compare uses that test to take its short path, which asks no
 * parent.
 */
#pragma once
// The sort layers of a match field's draw list. A view with a higher layer is drawn later,
// that is above; inside one layer the draw-order tokens decide (OrderToken). Ranks are plain
// numbers; two names share 550.

#include <cstdint>

namespace match3 {

class SortLayer {
public:
    // Special to the view container: sorted as the parent view and placed before it (below), after
    // it (above), or kept in the list and never drawn.
    static constexpr int32_t BeforeParent = -2;
    // The higher of the two markers that send a comparison to the parent. A view with layer -1 or
    // -2 counts as Hide while it has no parent, so it is not drawn.
    static constexpr int32_t AfterParent = -1;
    // Zero sorts as a plain layer before the numbers further down, so a hidden view keeps a place
    // in the list and the draw step leaves it out. A child placed by BeforeParent or AfterParent
    // is judged by its own marker there, not by its parent's Hide.
    static constexpr int32_t Hide = 0;

    // Under and on the cell floor.
    static constexpr int32_t LiquidLayerBack = 20;
    static constexpr int32_t Decor = 40;
    static constexpr int32_t Subchip = 50;
    static constexpr int32_t SubchipEffect = 55;
    static constexpr int32_t TileJam = 60;
    static constexpr int32_t TileRoad = 90;
    static constexpr int32_t Fossil = 100;
    static constexpr int32_t TileGolden = 120;
    static constexpr int32_t TileGrass = 122;
    static constexpr int32_t TileSmallIce = 125;
    static constexpr int32_t TileIceHighlight = 128;
    static constexpr int32_t TileBigIce = 130;
    static constexpr int32_t TileGum = 135;
    static constexpr int32_t TileGumConnectors = 137;
    static constexpr int32_t TileBelt = 140;
    static constexpr int32_t TileBeltArrow = 142;
    // The counterpart of LiquidLayerBack at 20: layers 40 to 142 are drawn between the two, over
    // the back part and under the front part.
    static constexpr int32_t LiquidLayerFront = 143;
    static constexpr int32_t LiquidBubbles = 144;
    static constexpr int32_t FallAwayArrows = 145;
    static constexpr int32_t OverTile = 150;
    static constexpr int32_t Trap = 160;
    static constexpr int32_t CoverBackgroundChocolate = 190;

    // Chips held by covers, and covers below the chip layer.
    static constexpr int32_t ChipUnderCover = 200;
    // One above ChipUnderCover at 200, so the covers from here on are drawn over a chip of that
    // layer, while a chip at Chip, 400, is drawn over this whole group, whose last number is 375.
    static constexpr int32_t CoverDrill = 201;
    static constexpr int32_t CoverNest = 208;
    static constexpr int32_t CoverNestItems = 209;
    static constexpr int32_t CoverReciever = 210;
    // This lid lies under the box parts 212 to 217, while CoverMagicBoxLid at 450 lies over them
    // and over the chips at 400.
    static constexpr int32_t CoverMagicBoxLidBehind = 211;
    static constexpr int32_t CoverMagicBoxBack = 212;
    static constexpr int32_t CoverMagicBoxEffectInner = 213;
    static constexpr int32_t CoverMagicBoxFront = 214;
    static constexpr int32_t CoverMagicBoxEffectOuter = 215;
    static constexpr int32_t CoverMagicBox = 217;
    static constexpr int32_t Aquarium = 218;
    static constexpr int32_t AquariumLabel = 219;
    static constexpr int32_t CoverStatue = 220;
    static constexpr int32_t CoverCatBusketShadow = 221;
    static constexpr int32_t CoverCatBusket = 222;
    static constexpr int32_t CoverChest = 224;
    static constexpr int32_t CoverBank = 225;
    static constexpr int32_t CoverBankLabel = 226;
    static constexpr int32_t CoverTrack = 230;
    static constexpr int32_t CoverTrackEffect = 231;
    static constexpr int32_t CoverMagnet = 232;
    static constexpr int32_t CoverFrozen = 233;
    static constexpr int32_t CoverFizzPurple = 234;
    static constexpr int32_t CoverFizzBlue = 235;
    static constexpr int32_t CoverStone = 236;
    static constexpr int32_t CoverChocolate = 237;
    static constexpr int32_t CoverChocolateEmbed = 238;
    static constexpr int32_t CoverChocolateSplash = 239;
    static constexpr int32_t CoverVolcano = 240;
    static constexpr int32_t CoverDog = 241;
    static constexpr int32_t UnderSausage = 243;
    // Each connector number is one under the piece of its own direction, and both vertical numbers
    // are under both horizontal ones: 244, 245, 246, 247.
    static constexpr int32_t CoverSausageVerticalConnector = 244;
    static constexpr int32_t CoverSausageVertical = 245;
    static constexpr int32_t CoverSausageHorizontalConnector = 246;
    static constexpr int32_t CoverSausageHorizontal = 247;
    static constexpr int32_t CoverBoomberryPlate = 248;
    static constexpr int32_t CoverCage = 249;
    static constexpr int32_t CoverBookshelf = 250;
    // The numbers 251 to 258 build one stack from base to top. Each ball's shadow comes just
    // before its ball, so it falls on what is behind and not on the ball itself.
    static constexpr int32_t CoverIceCreamBase = 251;
    static constexpr int32_t CoverIceCreamBallBackShadow = 252;
    static constexpr int32_t CoverIceCreamBallBack = 253;
    static constexpr int32_t CoverIceCreamMiddle = 254;
    static constexpr int32_t CoverIceCreamBallFrontShadow = 255;
    static constexpr int32_t CoverIceCreamBallFront = 256;
    static constexpr int32_t CoverIceCreamFront = 257;
    static constexpr int32_t CoverIceCreamTop = 258;
    static constexpr int32_t CoverDucksBath = 259;
    static constexpr int32_t CoverSnake = 260;
    static constexpr int32_t CoverSnakeStripe = 270;
    // Pairs with PortalTop at 406: a view at ChipPortaling, 405, is drawn over the bottom and
    // under the top, while ChipMoving at 410 is over both.
    static constexpr int32_t PortalBottom = 280;
    static constexpr int32_t CoverJewelBox = 289;
    static constexpr int32_t CoverJewelShadow = 290;
    static constexpr int32_t CoverJewel = 291;
    static constexpr int32_t CoverJewelBoxTop = 292;
    static constexpr int32_t CoverJewelTopShadow = 293;
    static constexpr int32_t CoverJewelTop = 294;
    static constexpr int32_t CoverGardenGround = 295;
    static constexpr int32_t CoverGarden = 296;
    static constexpr int32_t ButterflyTiles = 299;
    static constexpr int32_t CoverButterflyConnector = 300;
    static constexpr int32_t CoverButterfly = 310;
    static constexpr int32_t CoverGum = 320;
    static constexpr int32_t CoverBound = 350;
    static constexpr int32_t CoverHoney = 375;

    // Chips and plates.
    static constexpr int32_t Chip = 400;
    static constexpr int32_t Plate = 401;
    static constexpr int32_t TriplePlate = 402;
    static constexpr int32_t SolidPlate = 403;
    static constexpr int32_t ChipBird = 404;
    static constexpr int32_t ChipPortaling = 405;
    static constexpr int32_t PortalTop = 406;
    static constexpr int32_t ChipMoving = 410;

    // Above the chips.
    static constexpr int32_t Character = 412;
    static constexpr int32_t CharacterFood = 415;
    static constexpr int32_t OverCharacterFood = 417;
    static constexpr int32_t OverGum = 420;
    static constexpr int32_t CoverBlooplet = 421;
    static constexpr int32_t CoverBoomberryEffect = 422;
    static constexpr int32_t CoverBoomberryItems = 423;
    static constexpr int32_t CoverDucksItems = 424;
    static constexpr int32_t CoverDucksBathFront = 425;
    static constexpr int32_t CoverDucksReflectionFront = 426;
    static constexpr int32_t CoverLeaf = 428;
    static constexpr int32_t GeneratorValve = 429;
    static constexpr int32_t CoverPadlock = 430;
    static constexpr int32_t DigMarker = 440;
    static constexpr int32_t CoverMagicBoxLid = 450;
    static constexpr int32_t OverButerfly = 460;
    static constexpr int32_t AltSingularities = 470;
    static constexpr int32_t ChipElevated = 480;

    // Effects and flying pieces.
    static constexpr int32_t BooksFlyingShadow = 490;
    static constexpr int32_t CoverDucksBathElevated = 493;
    static constexpr int32_t DrillFlying = 495;
    static constexpr int32_t Effect = 500;
    static constexpr int32_t CoverIceCreamBallElevated = 505;
    static constexpr int32_t BigEffect = 510;
    static constexpr int32_t OverEffects = 520;
    static constexpr int32_t BoomberryFlying = 548;
    static constexpr int32_t FishFlying = 549;
    // With equal numbers the tokens of the two views decide, so either kind can end up above the
    // other, whereas FishFlying at 549 is below both and BirdFlying at 551 above both.
    static constexpr int32_t DucksFlying = 550;
    static constexpr int32_t BooksFlying = 550;
    static constexpr int32_t BirdFlying = 551;

    // Top.
    static constexpr int32_t Singularities = 600;
    static constexpr int32_t Missile = 650;
    static constexpr int32_t OverMissile = 651;
    // The highest number here, so views of this layer are drawn after views of every other named
    // layer.
    static constexpr int32_t Overlay = 700;
};

}  // namespace match3
