/*
 * Holds compile-time lists of tool ids and no state, so a walk over a list depends only on its
 * length and order. The colour lists share one order, which lets an index mean the same colour in
 * different families. The numbered lists rise by one from 1, so position and number stay in step.
 * Inserting or reordering an entry in one list breaks that match with the others.
 */
#pragma once
// The ordered id lists the tool table generates its families from: a family step walks a list
// and gives each id the kind of the colour or level its text names.

#include <array>
#include <string_view>

#include "match3/editor/canvas/tool/ToolType.h"

namespace match3 {

struct ToolTypeDictionaries {
    // N has to follow the number of ids by hand: one id too many does not compile, but one too few
    // compiles and leaves an empty view at the end for a walk to meet. The views do not own their
    // text.
    template <size_t N>
    using Ids = std::array<std::string_view, N>;

    // The colour order used throughout: colourless, purple, blue, green, orange, red, yellow.
    // Index 2 is blue here, and also in the bomb, mine and snail lists.
    static constexpr Ids<7> ColorTools{
        ToolType::ColorlessChip, ToolType::PurpleChip, ToolType::BlueChip,  ToolType::GreenChip,
        ToolType::OrangeChip,    ToolType::RedChip,    ToolType::YellowChip};
    static constexpr Ids<7> ColorHorizontalTools{
        ToolType::ColorlessHorizontalChip, ToolType::PurpleHorizontalChip,
        ToolType::BlueHorizontalChip,      ToolType::GreenHorizontalChip,
        ToolType::OrangeHorizontalChip,    ToolType::RedHorizontalChip,
        ToolType::YellowHorizontalChip};
    static constexpr Ids<7> ColorVerticalTools{
        ToolType::ColorlessVerticalChip, ToolType::PurpleVerticalChip, ToolType::BlueVerticalChip,
        ToolType::GreenVerticalChip,     ToolType::OrangeVerticalChip, ToolType::RedVerticalChip,
        ToolType::YellowVerticalChip};
    static constexpr Ids<7> ColorBombTools{
        ToolType::ColorlessBomb, ToolType::PurpleBomb, ToolType::BlueBomb,  ToolType::GreenBomb,
        ToolType::OrangeBomb,    ToolType::RedBomb,    ToolType::YellowBomb};
    static constexpr Ids<7> ColorOmniTools{
        ToolType::ColorlessOmni, ToolType::PurpleOmni, ToolType::BlueOmni,  ToolType::GreenOmni,
        ToolType::OrangeOmni,    ToolType::RedOmni,    ToolType::YellowOmni};
    // Numbered and not coloured, although it stands between colour lists: index 0 is ChipFood1.
    static constexpr Ids<3> ChipFoodTools{ToolType::ChipFood1, ToolType::ChipFood2,
                                          ToolType::ChipFood3};
    static constexpr Ids<7> ColorMineTools{
        ToolType::ColorlessMine, ToolType::PurpleMine, ToolType::BlueMine,  ToolType::GreenMine,
        ToolType::OrangeMine,    ToolType::RedMine,    ToolType::YellowMine};
    static constexpr Ids<7> ColorSnailTools{
        ToolType::ColorlessSnail, ToolType::PurpleSnail, ToolType::BlueSnail,  ToolType::GreenSnail,
        ToolType::OrangeSnail,    ToolType::RedSnail,    ToolType::YellowSnail};
    // These ids put the colour after the kind, but the entries keep the common colour order.
    static constexpr Ids<7> ColorWaterFishTools{
        ToolType::WaterFishColorless, ToolType::WaterFishPurple, ToolType::WaterFishBlue,
        ToolType::WaterFishGreen,     ToolType::WaterFishOrange, ToolType::WaterFishRed,
        ToolType::WaterFishYellow};
    // The super tongue has no colour of its own. It comes after the seven coloured entries, so
    // their indices still match the other colour lists.
    static constexpr Ids<8> FrogTounguesTools{
        ToolType::ColorlessFrogTongue, ToolType::PurpleFrogTongue, ToolType::BlueFrogTongue,
        ToolType::GreenFrogTongue,     ToolType::OrangeFrogTongue, ToolType::RedFrogTongue,
        ToolType::YellowFrogTongue,    ToolType::SuperFrogTongue};
    // Index and number differ by one: Stone1 is at 0 and Stone5 at 4.
    static constexpr Ids<5> StoneTools{ToolType::Stone1, ToolType::Stone2, ToolType::Stone3,
                                       ToolType::Stone4, ToolType::Stone5};
    static constexpr Ids<2> HotLavaTools{ToolType::HotLava1, ToolType::HotLava2};
    // Each fizz colour has its own list, so a walk changes only the number while the colour stays
    // fixed.
    static constexpr Ids<4> FizzPurpleTools{ToolType::FizzPurple1, ToolType::FizzPurple2,
                                            ToolType::FizzPurple3, ToolType::FizzPurple4};
    static constexpr Ids<4> FizzBlueTools{ToolType::FizzBlue1, ToolType::FizzBlue2,
                                          ToolType::FizzBlue3, ToolType::FizzBlue4};
    static constexpr Ids<5> WaferTools{ToolType::Wafer1, ToolType::Wafer2, ToolType::Wafer3,
                                       ToolType::Wafer4, ToolType::Wafer5};
    static constexpr Ids<5> EggTools{ToolType::Egg1, ToolType::Egg2, ToolType::Egg3, ToolType::Egg4,
                                     ToolType::Egg5};
    static constexpr Ids<3> StatueTools{ToolType::Statue1, ToolType::Statue2, ToolType::Statue3};
    static constexpr Ids<2> ChainsTools{ToolType::Chains1, ToolType::Chains2};
    static constexpr Ids<2> FrozenTools{ToolType::Frozen1, ToolType::Frozen2};
    static constexpr Ids<6> HoneyTools{ToolType::Honey1, ToolType::Honey2, ToolType::Honey3,
                                       ToolType::Honey4, ToolType::Honey5, ToolType::Honey6};
    // Runs parallel to HoneyTools: the same index gives the same number, so index 3 is Honey4
    // there and HoneyBee4 here.
    static constexpr Ids<6> HoneyBeeTools{ToolType::HoneyBee1, ToolType::HoneyBee2,
                                          ToolType::HoneyBee3, ToolType::HoneyBee4,
                                          ToolType::HoneyBee5, ToolType::HoneyBee6};
    static constexpr Ids<3> FossilTools{ToolType::Fossil1, ToolType::Fossil2, ToolType::Fossil3};
    static constexpr Ids<3> FossilRTools{ToolType::FossilR1, ToolType::FossilR2,
                                         ToolType::FossilR3};
    static constexpr Ids<4> RedButterfliesTools{ToolType::RedButterfly1, ToolType::RedButterfly2,
                                                ToolType::RedButterfly3, ToolType::RedButterfly4};
    static constexpr Ids<4> VioletButterfliesTools{
        ToolType::VioletButterfly1, ToolType::VioletButterfly2, ToolType::VioletButterfly3,
        ToolType::VioletButterfly4};
    // Has no colourless entry, so each colour sits one place earlier than in ColorTools: blue is 1
    // here and 2 there.
    static constexpr Ids<6> ColorCatsTools{ToolType::PurpleCat, ToolType::BlueCat,
                                           ToolType::GreenCat,  ToolType::OrangeCat,
                                           ToolType::RedCat,    ToolType::YellowCat};
};

}  // namespace match3
