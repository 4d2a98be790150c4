/*
 * Turns a kind and its key=value words into a cover template. makeCover() first looks the kind up
 * in a table of factories that take a level, then in a table of factories that need no words, and
 * last compares it with the kinds that take arguments of their own. The small helpers translate
 * words into sides, colours and numbers, and throw on a side or colour name they do not know.
 * Covers with extra data get it only when its word is present, and null otherwise.
 */
#pragma once
// The cover of a golden case of tests/data/editor-canvas/golden.txt ("cover" lines: a kind and
// its key=value words), made through the level model's own factories, for the cover view
// tests and the golden images alike.

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CanvasGoldenLines.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeBoomberry.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/cover/CoverTypeTrack.h"

namespace testing_support {

using CoverValues = std::map<std::string, std::string>;

// Turns the null that Find() gives for an unknown id into an exception naming the id, so callers
// can use the result as a reference without a check of their own.
inline const match3::Side& sideNamed(const std::string& id) {
    const match3::Side* side = match3::Side::Find(id);
    if (!side)
        throw std::runtime_error("no side " + id);
    return *side;
}

// The colours of a comma list, "-" for none.
inline std::vector<const match3::Color*> colorList(const std::string& text) {
    // A dash becomes a null entry and is not skipped, so the later colours keep their index:
    // "a,-,b" gives three entries with null in the middle. An empty text gives an empty list.
    std::vector<const match3::Color*> out;
    std::istringstream in(text);
    std::string word;
    while (std::getline(in, word, ','))
        out.push_back(word == "-" ? nullptr : &GoldenColor(word));
    return out;
}

// The cover a golden case names, through the level model's own factories.
inline match3::CoverTemplate* makeCover(const std::string& kind, const CoverValues& v) {
    // A missing key makes at() throw std::out_of_range, and a word that does not start with a
    // number makes stoi() throw, so a required word can't silently become 0. Optional words have
    // to be tested with has() first.
    const auto num = [&v](const char* key) { return std::stoi(v.at(key)); };
    const auto has = [&v](const char* key) { return v.count(key) != 0; };
    using Levelled = const match3::CoverTypeBlocker& (*)(int32_t);
    // The table holds plain function pointers, so a factory fits only if it takes one int32_t and
    // returns exactly a CoverTypeBlocker reference. "stone" with level=2, for example, becomes
    // CoverRegistry::Stone(2). Being static, the table is built once, on the first call.
    static const std::map<std::string, Levelled> levelled{
        {"bounds", match3::CoverRegistry::Bound},
        {"frozen", match3::CoverRegistry::Frozen},
        {"honey", match3::CoverRegistry::Honey},
        {"honeybee", match3::CoverRegistry::HoneyBee},
        {"leaf", match3::CoverRegistry::Leaf},
        {"stone", match3::CoverRegistry::Stone},
        {"statue", match3::CoverRegistry::Statue},
        {"fizzpurple", match3::CoverRegistry::FizzPurple},
        {"fizzblue", match3::CoverRegistry::FizzBlue},
        {"redButterfly", match3::CoverRegistry::RedButterfly},
        {"violetButterfly", match3::CoverRegistry::VioletButterfly},
        {"hotlava", match3::CoverRegistry::HotLava}};
    if (auto found = levelled.find(kind); found != levelled.end())
        return match3::CoverTemplate::Make(found->second(num("level")));
    // The lambdas bring factories with different parameters and return types to one signature.
    // Their written return type matters: without it a lambda would return a copy, and the
    // reference handed on by std::function would point to a temporary that is already gone.
    static const std::map<std::string, std::function<const match3::CoverType&()>> fixed{
        {"chocolate",
         []() -> const match3::CoverType& { return match3::CoverRegistry::Chocolate(0); }},
        {"gum", []() -> const match3::CoverType& { return match3::CoverRegistry::Gum(); }},
        {"volcano", []() -> const match3::CoverType& { return match3::CoverRegistry::Volcano(0); }},
        {"hotvolcano",
         []() -> const match3::CoverType& { return match3::CoverRegistry::HotVolcano(0); }},
        {"energy_cube_reciever",
         []() -> const match3::CoverType& { return match3::CoverRegistry::RecieverEnergycube(); }},
        {"jam_reciever",
         []() -> const match3::CoverType& { return match3::CoverRegistry::RecieverJam(); }},
        {"dog", []() -> const match3::CoverType& { return match3::CoverRegistry::Dog(); }},
        {"chest", []() -> const match3::CoverType& { return match3::CoverRegistry::Chest(); }}};
    // For these kinds the words in v are not looked at, so a level given for "volcano" has no
    // effect: the table always passes 0.
    if (auto found = fixed.find(kind); found != fixed.end())
        return match3::CoverTemplate::Make(found->second());
    if (kind == "coloredstone")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::ColoredStone(GoldenColor(v.at("color")), num("level")));
    // The colour of a garden is a number here, whereas coloredstone, drill and the jewels take a
    // colour name through GoldenColor().
    if (kind == "garden")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::Garden(num("color"), num("flower") != 0));
    if (kind == "sausage")
        return match3::CoverTemplate::Make(match3::CoverRegistry::Sausage(sideNamed(v.at("side"))));
    if (kind == "magnet")
        return match3::CoverTemplate::Make(match3::CoverTypeMagnet::Get(sideNamed(v.at("side"))));
    if (kind == "bookshelf")
        return match3::CoverTemplate::Make(
            match3::CoverTypeBookshelf::Get(num("level"), num("closed") != 0));
    if (kind == "bush")
        return match3::CoverTemplate::Make(match3::CoverTypeBush::Get(num("level")));
    if (kind == "ducks")
        return match3::CoverTemplate::Make(match3::CoverTypeDucks::Get(num("level")));
    if (kind == "cage")
        return match3::CoverTemplate::Make(match3::CoverTypeCage::Get(num("level")));
    if (kind == "blooplet")
        return match3::CoverTemplate::Make(match3::CoverTypeBlooplet::Get(num("level")));
    // Aquarium, bank and magicbox share one pattern: without a "data" word the template is made
    // with null data, which is not the same as data=0.
    if (kind == "aquarium")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::Aquarium(),
            has("data") ? match3::CoverDataAquarium::Make(num("data")) : nullptr);
    if (kind == "bank")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::Bank(),
            has("data") ? match3::CoverDataBank::Make(num("data")) : nullptr);
    if (kind == "magicbox")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::MagicBox(),
            has("data") ? match3::CoverDataMagicBox::Make(num("data")) : nullptr);
    if (kind == "snake")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::Snake(num("type"), num("mirror") != 0, num("flip") != 0,
                                         *match3::Direction::Find(v.at("dir")), num("stripes")));
    if (kind == "track")
        return match3::CoverTemplate::Make(
            match3::CoverTypeTrack::Get(sideNamed(v.at("from")), sideNamed(v.at("to"))));
    // "count" decides whether there is data at all. Once it is given, "priority" is required too,
    // and leaving it out throws.
    if (kind == "drill")
        return match3::CoverTemplate::Make(
            match3::CoverTypeDrill::Get(sideNamed(v.at("side")), GoldenColor(v.at("color"))),
            has("count") ? match3::CoverDataDrill::Make(num("count"), num("priority")) : nullptr);
    if (kind == "nest")
        return match3::CoverTemplate::Make(
            match3::CoverTypeNest::Get(*match3::Direction::Find(v.at("dir")), num("mask")));
    if (kind == "catsbusket")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::CatsBusket(),
            has("cats") ? match3::CoverDataCatsBusket::Make(colorList(v.at("cats"))) : nullptr);
    if (kind == "boomberry")
        return match3::CoverTemplate::Make(match3::CoverTypeBoomberry::Get(num("active")));
    if (kind == "jewel")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::Jewel(GoldenColor(v.at("color")), num("count")));
    if (kind == "jewelsmall")
        return match3::CoverTemplate::Make(
            match3::CoverRegistry::JewelSmall(GoldenColor(v.at("color")), num("count")));
    if (kind == "icecream") {
        match3::CoverDataIceCream* data = nullptr;
        if (has("balls")) {
            // Exactly four balls are used. A shorter list such as "a,-,b" throws at balls.at(3),
            // and entries after the fourth are ignored; a place without a ball has to be written
            // as a dash.
            const auto balls = colorList(v.at("balls"));
            data = match3::CoverDataIceCream::Make(
                {balls.at(0), balls.at(1), balls.at(2), balls.at(3)});
        }
        return match3::CoverTemplate::Make(match3::CoverTypeIceCream::Get(), data);
    }
    // Reached when neither table nor any comparison knows the kind, so a new kind in the golden
    // file fails loudly until it is added above.
    throw std::runtime_error("no cover kind " + kind);
}

}  // namespace testing_support
