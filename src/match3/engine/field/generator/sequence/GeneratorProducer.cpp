/*
 * Turns steps of a sequence into chips, covers, tiles and subchips. A step is taken into a record
 * of tag groups, and the layer of each group decides which make function builds its object from
 * the tags. spawn and spawnWithWave share placeStep, which puts the results into a cell directly
 * or hands them to a wave; generate instead returns a chip to its caller, with the node's special
 * and default chips around the sequence. The random source is drawn from both while the step is
 * taken and while chips are made, so the order of those draws decides what a given seed yields.
 * basket_ is scratch state of the shared instance, refilled by makeCover.
 */
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "log/Logger.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/Colorizer.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipColorRequest.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/sequence/GeneratorTags.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/ProducerLayer.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorParts.h"
#include "match3/engine/field/growth/Growables.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "random/JavaLCG.h"

namespace match3::sequence {

namespace {

using T = ProducerTag;
using L = ProducerLayer;

// Bounds the search in generate for a color the chip accepts. When the tries run out the chip is
// disposed and the node's default chip takes its place.
constexpr int32_t ColorAttempts = 100;

void warn(const char* tmpl, const ProducerTag* tag) {
    kestrel::Log.warning("generator", tmpl, kestrel::Record{{"tag", std::string(tag->id)}});
}

void warn(const char* text) {
    kestrel::Log.warning("generator", text, kestrel::Record{});
}

bool isExactColor(const ProducerTag* tag) {
    return tag->is(T::KIND_COLOR);
}

bool isLevel(const ProducerTag* tag) {
    return tag->is(T::KIND_LEVEL);
}

// Chip kinds this engine makes.
bool isChipShape(const ProducerTag* tag) {
    return tag->is(T::KIND_CHIP);
}

bool isCoverShape(const ProducerTag* tag) {
    return tag->is(T::KIND_COVER);
}

bool isTileShape(const ProducerTag* tag) {
    return tag->is(T::KIND_TILE);
}

// Gum is absent here because placeStep gives that layer a branch of its own, which makes both a
// cover and a tile.
bool isCoverLayer(const ProducerLayer* layer) {
    return layer == &L::Chocolate || layer == &L::Honey || layer == &L::Bound ||
           layer == &L::Frozen || layer == &L::FizzBlue || layer == &L::FizzPurple ||
           layer == &L::Butterfly || layer == &L::CatsBusket || layer == &L::Statue ||
           layer == &L::Aquarium || layer == &L::Chest || layer == &L::JamReciever ||
           layer == &L::EnergyCubeReciever || layer == &L::Stone;
}

bool isTileLayer(const ProducerLayer* layer) {
    return layer == &L::Jam || layer == &L::Ice || layer == &L::Golden;
}

// data1 of a color tag is an index into Color::ALL. The field's color set does the translation,
// and makeChip tests the result for null before using it.
EngineColor* engineColorOf(Field& field, const ProducerTag* tag) {
    return field.colorSet().translate(*Color::ALL[static_cast<size_t>(tag->data1)]);
}

// A level given as v - 1, or 0 without a level tag.
int32_t levelBelow(int32_t v) {
    return v > 0 ? v - 1 : 0;
}

// The numbers of an aquarium or bank, added without wrapping and held to 32 bits.
int32_t sumOf(const std::vector<int32_t>& numbers) {
    int64_t sum = 0;
    for (int32_t n : numbers)
        sum += n;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The kinds whose level tag means something.
bool takesLevel(const ProducerTag* tag) {
    return tag->is(T::KIND_LEVELLED);
}

// What an egg or snail made by a sequence holds: its own copy of the group's one nested
// sequence, or a join of copies of its several, in order.
GeneratorPtr contentOf(const GeneratorTagsGroup& group) {
    // Null tells the caller that the group nests no sequence: makeObstacle logs that for an egg,
    // and refuseEmptySnail has already turned it away for a snail.
    if (group.generators.empty())
        return nullptr;
    if (group.generators.size() == 1)
        return group.generators.front()->clone();
    // Held by a smart pointer while the copies are added, so the join is freed if cloning throws.
    auto join = std::make_unique<GeneratorJoin>();
    for (const Generator* node : group.generators)
        join->add(node->clone());
    return GeneratorPtr(join.release());
}

// A snail holds what its nested sequences deliver; a step whose snail has none fails before
// anything of it is made or placed.
void refuseEmptySnail(const GeneratorTags& tags) {
    // Works on a step that is already taken: the sequence has moved on by then, but the field is
    // still untouched. Looking through all groups first matters, as an earlier group would
    // otherwise be placed before a later one fails.
    for (const GeneratorTagsGroup* group : tags.get_groups()) {
        if (group->layer == &L::Chip && group->generators.empty() &&
            GeneratorUtils::ChipKindOf(group->tags) == &T::Snail)
            throw EngineExternalError(GeneratorUtils::EmptySnailCode, GeneratorUtils::EmptySnail);
    }
}

// Gives the step record back however the step ends.
class StepRecord {
public:
    // Pairs Make with dispose through scope, which also covers the throw of refuseEmptySnail.
    // Copying is deleted because two owners would dispose the same record twice.
    StepRecord() : tags_(GeneratorTags::Make()) {}
    ~StepRecord() { tags_->dispose(); }
    StepRecord(const StepRecord&) = delete;
    StepRecord& operator=(const StepRecord&) = delete;
    GeneratorTags& operator*() const { return *tags_; }

private:
    GeneratorTags* tags_;
};

}  // namespace

GeneratorProducer& GeneratorProducer::Instance() {
    static GeneratorProducer instance;
    return instance;
}

// Rewinds only a sequence that has run out; one with steps left keeps its place. The field's
// context is passed along because references are looked up in it by name. A null sequence is
// accepted.
void GeneratorProducer::resetIfEmpty(Field& field, Generator* sequence) {
    if (sequence && !sequence->has_more(field.generator_context()))
        sequence->reset(field.generator_context());
}

// False means the chip is not a MundaneChip and stays unchanged, which makeChip reports as an
// unused tag.
bool GeneratorProducer::fishyficate(Chip* chip) {
    auto* mundane = dynamic_cast<MundaneChip*>(chip);
    if (!mundane)
        return false;
    mundane->makeFishy();
    return true;
}

// First gathers the tags, then makes the chip, then applies color and fish. Where a group has
// several tags of one kind the last wins, and without a shape tag the result is a NormalChip. A
// tag that does not fit the shape is logged and skipped, so it does not stop the step. The chip is
// not yet in a cell; placing or disposing it is up to the caller.
Chip* GeneratorProducer::makeChip(Field& field, kestrel::JavaLCG& rng,
                                  const GeneratorTagsGroup& group) {
    const ProducerTag* shape = &T::Normal;
    const ProducerTag* color = nullptr;
    const Direction* direction = nullptr;
    bool fish = false;
    int32_t level = 0;
    for (const ProducerTag* tag : group.tags) {
        if (tag == &T::Chip)
            continue;
        if (isChipShape(tag))
            shape = tag;
        else if (isExactColor(tag) || tag == &T::ColorSuper)
            color = tag;
        else if (tag == &T::DirHor)
            direction = &Direction::Horizontal;
        else if (tag == &T::DirVer)
            direction = &Direction::Vertical;
        else if (tag == &T::Fish)
            fish = true;
        else if (isLevel(tag))
            level = tag->data1;
        else
            warn("Tag is unused for chip: $(tag)", tag);
    }

    // The bonus tags make the alternate kinds in the alternate bonus mode; the mine stays.
    const bool alternate = field.engine().getBonusMode() == BonusMode::Alternate;
    const bool line = shape == &T::Line || shape == &T::AltLine;
    Chip* chip = nullptr;
    // The alternate shapes are tested ahead of the plain Bomb, Omni and Tint, because in alternate
    // mode those tags must not reach their own branches. Omni and Tint both become an AltOmniChip
    // then.
    if (shape == &T::Normal) {
        chip = NormalChip::Make(field);
    } else if (shape == &T::Mine) {
        chip = MineChip::Make(field);
    } else if (line) {
        const Direction* along = direction;
        // The random source is drawn from only when no direction tag is given, so adding such a
        // tag to a text also shifts the later draws.
        if (!along)
            along = rng.nextInt(2) != 0 ? &Direction::Horizontal : &Direction::Vertical;
        if (alternate || shape == &T::AltLine)
            chip = AltLineChip::Make(field, *along);
        else
            chip = LineChip::Make(field, *along);
    } else if (shape == &T::AltBomb || (alternate && shape == &T::Bomb)) {
        chip = AltBombChip::Make(field);
    } else if (shape == &T::AltOmni || (alternate && (shape == &T::Omni || shape == &T::Tint))) {
        chip = AltOmniChip::Make(field);
    } else if (shape == &T::Bomb) {
        chip = BombChip::Make(field);
    } else if (shape == &T::Omni) {
        chip = OmniChip::Make(field);
    } else if (shape == &T::Tint) {
        chip = TintChip::Make(field);
    } else if (shape == &T::AltMine) {
        chip = AltMineChip::Make(field);
    } else if (shape == &T::Diamond) {
        chip = DiamondChip::Make(field);
    } else if (shape == &T::Frog) {
        // Level tags count from 1 and the chips from 0: level 3 is passed as 2, while level 1 and
        // a missing level both become 0.
        chip = FrogChip::Make(field, 0, levelBelow(level));
    } else if (shape == &T::WaterFish) {
        chip = EngineChipWaterFish::Make(field);
    } else if (shape == &T::Snail) {
        chip = makeSnail(field, rng, group);
    } else if (shape == &T::MagicChip) {
        chip = MagicChip::Make(field, field.colorSet().getSuperColor());
    } else {
        chip = makeObstacle(field, rng, group, shape, level);
    }

    if (level > 0 && !takesLevel(shape))
        warn("Level is unused with $(tag)", shape);
    if (direction && !line)
        warn("Direction is unused with $(tag)", shape);
    // A color the chip does not accept is dropped with a warning. If the chip still needs one,
    // placeChip, the wave or generate supplies it later.
    if (color) {
        const EngineColor* engineColor = engineColorOf(field, color);
        if (engineColor && chip->willAcceptColor(engineColor))
            chip->colorize(engineColor);
        else
            warn("Color is unused with $(tag)", shape);
    }
    if (fish && !fishyficate(chip))
        warn("Fish is unused with $(tag)", shape);
    return chip;
}

Chip* GeneratorProducer::makeSnail(Field& field, kestrel::JavaLCG& rng,
                                   const GeneratorTagsGroup& group) {
    // Drawn into named variables because C++ leaves the evaluation order of call arguments open;
    // as arguments, the two seeds could change places between builds.
    const int32_t seed1 = rng.next(31);
    const int32_t seed2 = rng.next(31);
    SnailChip* snail = SnailChip::Make(field, seed1, seed2);
    // Copies of its own: the snail shares no state with the sequence it came from.
    snail->setGenerator(contentOf(group));
    return snail;
}

// Makes the shapes that makeChip does not handle itself. v is the level as written, 0 without a
// tag, and level is the same counted from 0; the bird and the clam look at v.
Chip* GeneratorProducer::makeObstacle(Field& field, kestrel::JavaLCG& rng,
                                      const GeneratorTagsGroup& group, const ProducerTag* shape,
                                      int32_t v) {
    const int32_t level = levelBelow(v);
    if (shape == &T::Food)
        return FoodChip::Make(field, level);
    if (shape == &T::Wafer)
        return WaferChip::Make(field, level);
    if (shape == &T::Cookie)
        return CookieChip::Make(field, level);
    if (shape == &T::Coin)
        return CoinChip::Make(field);
    if (shape == &T::GrassBall)
        return GrassBallChip::Make(field, GrassBallChip::TYPE_NORMAL, level);
    if (shape == &T::GrassBallDouble)
        return GrassBallChip::Make(field, GrassBallChip::TYPE_DOUBLE, level);
    if (shape == &T::GrassBallPink)
        return GrassBallChip::Make(field, GrassBallChip::TYPE_PINK, level);
    if (shape == &T::Bird) {
        // The state is v, sleepy without a level; a v above the bird's two states is
        // clamped to sleepy.
        if (v > EngineChipBird::STATE_SLEEPY)
            warn("Bird state is clamped to sleepy with $(tag)", shape);
        return EngineChipBird::Make(field, EngineChipBird::STATE_SLEEPY);
    }
    // True without a level and for level 1, false from level 2 on.
    if (shape == &T::Clam)
        return EngineChipClam::Make(field, v <= 1);
    // The egg: every other chip kind is made above.
    const int32_t seed1 = rng.next(31);
    // The second draw has to follow the first in a statement of its own, as with the snail's
    // seeds.
    const int32_t seed2 = rng.next(31);
    EngineChipEgg* egg = EngineChipEgg::Make(field, level, seed1, seed2);
    egg->generator = contentOf(group);
    // An egg without content is logged and still made, whereas a snail without content fails the
    // whole step.
    if (!egg->generator)
        kestrel::Log.error("generator", "Doesn't have generator for egg!", kestrel::Record{});
    return egg;
}

// Returns null when no cover is to be placed: without a shape tag, or for gum below level 2. The
// flags in produce are only ever raised here, so what one group asks for survives the groups after
// it; placeStep acts on them at the end. The cover is not attached yet and belongs to the caller.
Cover* GeneratorProducer::makeCover(Field& field, EngineCell& cell, const GeneratorTagsGroup& group,
                                    Produce& produce) {
    const ProducerTag* shape = nullptr;
    const ProducerTag* color = nullptr;
    bool bee = false;
    bool basket = false;
    int32_t v = 0;
    basket_.clear();
    for (const ProducerTag* tag : group.tags) {
        if (isCoverShape(tag)) {
            shape = tag;
            if (tag == &T::CatsBusket) {
                basket = true;
                // A lone basket tag fills all places with null, and each null later gets a color
                // from the colorizer. With further tags the list starts empty and is filled by the
                // colors named.
                if (group.tags.size() == 1)
                    basket_.assign(CoverCatsBusket::NumCats, nullptr);
            }
        } else if (tag == &T::Bee) {
            // The bee tag brings the honey shape with it, so it needs no honey tag beside it. The
            // flag itself takes effect only if honey is still the shape after the last tag.
            bee = true;
            shape = &T::Honey;
        } else if (isLevel(tag)) {
            v = tag->data1;
        } else if (isExactColor(tag)) {
            color = tag;
            // Colors count as cats only once the basket tag has been seen, and only until all
            // places are taken.
            if (basket && basket_.size() < CoverCatsBusket::NumCats)
                basket_.push_back(tag);
        } else {
            warn("Tag is unused for cover: $(tag)", tag);
        }
    }
    if (!shape) {
        warn("Didn't find a shape tag for cover");
        return nullptr;
    }

    const int32_t level = levelBelow(v);
    // The second argument says whether this cover also removes a regular chip beneath it. It is
    // merged with "or", so a cover that spares the chip does not cancel the demand of an earlier
    // one.
    const auto bound = [&](int32_t type, bool regular) -> Cover* {
        produce.destroyRegularChip = produce.destroyRegularChip || regular;
        return CoverBound::Make(field, type, level, type == CoverBound::TYPE_HONEY && bee);
    };
    if (shape == &T::Chocolate)
        return bound(CoverBound::TYPE_CHOCOLATE, true);
    if (shape == &T::Hotlava)
        return bound(CoverBound::TYPE_HOTLAVA, true);
    if (shape == &T::Honey)
        return bound(CoverBound::TYPE_HONEY, false);
    if (shape == &T::Bound)
        return bound(CoverBound::TYPE_BOUND, false);
    if (shape == &T::Stone)
        return bound(CoverBound::TYPE_STONE, true);
    if (shape == &T::Statue)
        return bound(CoverBound::TYPE_STATUE, true);
    if (shape == &T::FizzPurple)
        return bound(CoverBound::TYPE_FIZZPURPLE, true);
    if (shape == &T::FizzBlue)
        return bound(CoverBound::TYPE_FIZZBLUE, true);
    if (shape == &T::Frozen)
        return bound(CoverBound::TYPE_FROZEN, false);
    // placeStep passes a gum group to makeTile as well. Below level 2 just the tile results; from
    // level 2 on this cover comes in addition.
    if (shape == &T::Gum) {
        if (v < 2)
            return nullptr;
        return CoverBound::Make(field, CoverBound::TYPE_GUM, 0, false);
    }
    if (shape == &T::JamReciever || shape == &T::EnergyCubeReciever) {
        // A receiver clears the cell of whatever chip it holds, not only of those that Growables
        // counts as destroyed by chocolate.
        produce.destroyAllChip = true;
        return CoverReciever::Make(field, shape == &T::JamReciever ? 1 : 0);
    }

    produce.destroyRegularChip = produce.destroyRegularChip || shape != &T::ColoredStone;
    // The summed numbers go in where other bound covers pass their level: 5 and 7 make 12.
    if (shape == &T::Aquarium)
        return CoverBound::Make(field, CoverBound::TYPE_AQUARIUM, sumOf(group.numbers), false);
    if (shape == &T::Bank)
        return CoverBank::Make(field, sumOf(group.numbers));
    if (shape == &T::Chest)
        return CoverChest::Make(field);
    if (shape == &T::ButterflyRed || shape == &T::ButterflyPurple)
        return CoverButterfly::Make(field, shape == &T::ButterflyRed ? 0 : 1, level);
    if (shape == &T::ColoredStone) {
        // Without a level the stone gets the highest, 3, and larger values are cut to 3. The cover
        // counts from 0, so level 1 passes 0, while level 5 and no level both pass 2.
        const int32_t stoneLevel = std::min(v > 0 ? v : 3, 3);
        EngineColor* stoneColor =
            color ? engineColorOf(field, color) : field.colorizer().takeNormalColorForCell(cell);
        return CoverColoredStone::Make(field, stoneColor, stoneLevel - 1);
    }

    // What is left by now is handled as the cats' basket.
    CoverCatsBusket* cats = CoverCatsBusket::Make(field);
    // A level asks for at least that many cats, within NumCats. Level 2 with one named color
    // appends one null, whose color the loop below takes from the colorizer; a level smaller than
    // the number of named colors removes none.
    while (v > static_cast<int32_t>(basket_.size()) && basket_.size() < CoverCatsBusket::NumCats)
        basket_.push_back(nullptr);
    for (size_t i = 0; i < basket_.size(); ++i) {
        EngineColor* catColor = basket_[i] ? engineColorOf(field, basket_[i])
                                           : field.colorizer().takeNormalColorForCell(cell);
        cats->insertColor(static_cast<int32_t>(i), catColor);
    }
    return cats;
}

// A null result is no failure: jam acts on the field at once and leaves nothing to place, and a
// group without a shape tag is only logged.
Tile* GeneratorProducer::makeTile(Field& field, EngineCell& cell, const GeneratorTagsGroup& group) {
    const ProducerTag* shape = nullptr;
    int32_t v = 0;
    for (const ProducerTag* tag : group.tags) {
        if (isTileShape(tag))
            shape = tag;
        else if (isLevel(tag))
            v = tag->data1;
        else
            warn("Tag is unused for tile: $(tag)", tag);
    }
    if (!shape) {
        warn("Didn't find a shape tag for tile");
        return nullptr;
    }
    if (shape == &T::Jam) {
        // Takes effect immediately even when the step runs through a wave, since no tile object
        // exists that could be handed over.
        field.spreadJam(cell);
        return nullptr;
    }
    if (shape == &T::Ice)
        return TileEngineIce::Make(field, levelBelow(v));
    if (shape == &T::Grass)
        return TileEngineGrass::Make(field);
    if (shape == &T::Golden)
        return TileEngineGold::Make(field, levelBelow(v));
    // Reached by the gum tag, whose level matters only to the cover made from the same group.
    return TileEngineGum::Make(field);
}

// Takes over the chip and replaces what the cell holds. The old chip is destroyed while still in
// its cell, then extracted, then disposed, so the cell is empty when the new one goes in.
void GeneratorProducer::placeChip(Field& field, EngineCell& cell, Chip* chip, int32_t protectTime,
                                  Produce& produce) {
    if (Chip* old = cell.currentChip) {
        old->destroy(field, 0, &ChipDestroyReason::GeneratorReplace);
        cell.extractChip(field);
        old->dispose();
    }
    cell.putChip(field, chip);
    produce.createdChip = true;
    // Coloring runs before the listener is told, so the chip it receives has already been through
    // the colorizer.
    if (chip->needsColor()) {
        ChipColorRequest request(*chip);
        field.colorizer().reset();
        field.colorizer().addRequest(request);
        field.colorizer().apply();
    }
    field.listener().onChipContainerSpawnsChip(&cell, chip);
    chip->protectSpawn(field, protectTime);
}

// The cell keeps one cover per layer as far as spawning goes: a cover in the same layer is taken
// out first, and those in other layers stay. Null is accepted, as makeCover may have nothing to
// place.
void GeneratorProducer::placeCover(Field& field, EngineCell& cell, Cover* cover,
                                   int32_t protectTime) {
    if (!cover)
        return;
    Cover* old = cell.covers.find(cover->getLayer());
    if (old)
        cell.covers.extract(field, old);
    cell.putCover(field, cover);
    cover->protectSpawn(field, protectTime);
    field.listener().onChipContainerSpawnsCover(&cell, old, cover);
    // Disposed last, because the listener call above still receives the old cover.
    if (old)
        old->dispose();
}

// Follows the same order as placeCover: find the tile of the same layer, extract it, put the new
// one, tell the listener, and only then dispose the old one. Null comes from jam or from a group
// without a shape.
void GeneratorProducer::placeTile(Field& field, EngineCell& cell, Tile* tile, int32_t protectTime) {
    if (!tile)
        return;
    Tile* old = cell.tiles.find(tile->getLayer());
    if (old)
        cell.tiles.extract(old);
    cell.putTile(tile);
    tile->protectSpawn(field, protectTime);
    field.listener().onChipContainerSpawnsTile(&cell, old, tile);
    if (old)
        old->dispose();
}

// Leaves the replacement and the coloring to the wave and makes no listener call here. During a
// splash phase a chip that may not appear is disposed, and createdChip stays false because nothing
// was handed over.
void GeneratorProducer::placeChipThroughWave(Field& field, EngineCell& cell, Chip* chip,
                                             int32_t protectTime, Produce& produce,
                                             WaveGenerator& wave) {
    if (field.getValeSplashPhase() != 0 && !chip->isAllowedToGenerateOnValeSplash()) {
        chip->dispose();
        return;
    }
    wave.replaceChipFromChip(cell, chip);
    if (chip->needsColor())
        wave.requestColor(*chip);
    produce.createdChip = true;
    chip->protectSpawn(field, protectTime);
}

// Differs from placeCover in that no old cover is looked up here; the wave receives the new one
// together with the cell. Protection is set before the hand-over.
void GeneratorProducer::placeCoverThroughWave(Field& field, EngineCell& cell, Cover* cover,
                                              int32_t protectTime, WaveGenerator& wave) {
    if (!cover)
        return;
    cover->protectSpawn(field, protectTime);
    wave.replaceCoverFromCover(cell, cover);
    cover->queueEraseOnSpawn(wave);
}

void GeneratorProducer::placeTileThroughWave(Field& field, EngineCell& cell, Tile* tile,
                                             int32_t protectTime, WaveGenerator& wave) {
    if (!tile)
        return;
    wave.replaceTileFromTile(cell, tile);
    tile->protectSpawn(field, protectTime);
}

// Creates no object: each Energycube tag makes the field spread once from the cell, with or
// without a wave. Other tags are logged.
void GeneratorProducer::placeSubchip(Field& field, EngineCell& cell,
                                     const GeneratorTagsGroup& group) {
    bool shaped = false;
    for (const ProducerTag* tag : group.tags) {
        if (tag == &T::Energycube) {
            field.spreadEnergycube(cell);
            shaped = true;
        } else {
            warn("Tag is unused for subchip: $(tag)", tag);
        }
    }
    if (!shaped)
        warn("Didn't find a shape tag for subchip");
}

// Takes one step and works through its groups in order. True means that at least one group named a
// layer other than None, even if its make function gave nothing to place; false means the step was
// empty or the sequence had none left. A null wave selects direct placement.
bool GeneratorProducer::placeStep(Field& field, kestrel::JavaLCG& rng, EngineCell& cell,
                                  Generator* sequence, int32_t protectTime, WaveGenerator* wave) {
    if (!sequence || !sequence->has_more(field.generator_context()))
        return false;
    StepRecord tags;
    sequence->take(field.generator_context(), rng, *tags);
    refuseEmptySnail(*tags);

    const auto chipInto = [&](Chip* chip, Produce& produce) {
        if (wave)
            placeChipThroughWave(field, cell, chip, protectTime, produce, *wave);
        else
            placeChip(field, cell, chip, protectTime, produce);
    };
    const auto coverInto = [&](Cover* cover) {
        if (wave)
            placeCoverThroughWave(field, cell, cover, protectTime, *wave);
        else
            placeCover(field, cell, cover, protectTime);
    };
    const auto tileInto = [&](Tile* tile) {
        if (wave)
            placeTileThroughWave(field, cell, tile, protectTime, *wave);
        else
            placeTile(field, cell, tile, protectTime);
    };

    // One record for the whole step, so that the test at the end sees the chips and covers of all
    // groups, whichever came first.
    Produce produce;
    bool produced = false;
    for (const GeneratorTagsGroup* group : (*tags).get_groups()) {
        const ProducerLayer* layer = group->layer;
        if (!layer) {
            warn("Invalid layer generated");
            continue;
        }
        if (layer == &L::None)
            continue;
        produced = true;
        if (layer == &L::Chip) {
            chipInto(makeChip(field, rng, *group), produce);
        } else if (isCoverLayer(layer)) {
            coverInto(makeCover(field, cell, *group, produce));
        } else if (layer == &L::Gum) {
            // Both calls read the same group, the cover first. Either may return null, which the
            // place functions skip.
            coverInto(makeCover(field, cell, *group, produce));
            tileInto(makeTile(field, cell, *group));
        } else if (isTileLayer(layer)) {
            tileInto(makeTile(field, cell, *group));
        } else {
            // Layers not matched above are treated as subchips, where tags other than Energycube
            // end in a warning.
            placeSubchip(field, cell, *group);
        }
    }
    // The covers of a wave have already queued their erasing in placeCoverThroughWave, so the chip
    // now in the cell is left alone here.
    if (wave)
        return produced;

    Chip* chip = cell.currentChip;
    // Clears a chip that was in the cell before the step and is now under a cover that does not
    // tolerate it. A chip made by this same step is spared through createdChip, so a text can
    // deliver a chip together with its cover. A chip already decaying is not destroyed a second
    // time.
    if (!produce.createdChip && chip && !chip->isDecaying() &&
        (produce.destroyAllChip ||
         (produce.destroyRegularChip && Growables::IsDestroyedByChocolate(chip)))) {
        chip->destroy(field, 0, &ChipDestroyReason::GeneratorReplace);
    }
    return produced;
}

bool GeneratorProducer::spawn(Field& field, kestrel::JavaLCG& rng, EngineCell& cell,
                              Generator* sequence, int32_t protectTime) {
    return placeStep(field, rng, cell, sequence, protectTime, nullptr);
}

bool GeneratorProducer::spawnWithWave(Field& field, kestrel::JavaLCG& rng, EngineCell& cell,
                                      Generator* sequence, int32_t protectTime,
                                      WaveGenerator& wave) {
    return placeStep(field, rng, cell, sequence, protectTime, &wave);
}

// Tries the node's special chip first, then one step of the sequence, then the node's default. The
// chip is returned without being put into the cell. Without a sequence the result is null even if
// there is a node; with a sequence but no node, it is null when the step yields no usable chip.
Chip* GeneratorProducer::generate(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                                  kestrel::JavaLCG& rng, Generator* sequence, GeneratorNode* node,
                                  bool specialAllowed) {
    if (specialAllowed && node) {
        if (Chip* special = node->generateSpecial(field, edge, cell, active))
            return special;
    }
    if (!sequence)
        return nullptr;
    StepRecord tags;
    // A sequence that has run out is no error: no step is taken, and the default chip below fills
    // in.
    if (sequence->has_more(field.generator_context()))
        sequence->take(field.generator_context(), rng, *tags);
    refuseEmptySnail(*tags);

    Chip* chip = nullptr;
    for (const GeneratorTagsGroup* group : (*tags).get_groups()) {
        if (group->layer != &L::Chip)
            continue;
        chip = makeChip(field, rng, *group);
        if (chip->needsColor()) {
            bool colored = false;
            // Without a node the loop does not run at all, so a chip that still needs a color is
            // disposed just as after failed tries.
            for (int32_t i = 0; node && i < ColorAttempts && !colored; ++i) {
                const EngineColor* color = node->generateColor(field, active, nullptr);
                if (chip->willAcceptColor(color)) {
                    chip->colorize(color);
                    colored = true;
                }
            }
            if (!colored) {
                chip->dispose();
                chip = nullptr;
            }
        }
        if (chip && field.getValeSplashPhase() != 0 && !chip->isAllowedToGenerateOnValeSplash()) {
            chip->dispose();
            chip = nullptr;
        }
    }
    // Covers a step without a chip group as well as a chip dropped for its color or for the splash
    // phase.
    if (!chip && node)
        chip = node->generateDefault(field, active);

    // Covers wait for a second pass because the chip is settled only now: a frozen cover may end
    // up on the default chip. The flags that makeCover sets in this record are not used, as no
    // cell is changed here.
    Produce produce;
    for (const GeneratorTagsGroup* group : (*tags).get_groups()) {
        if (group->layer == &L::Frozen) {
            if (Cover* cover = makeCover(field, cell, *group, produce)) {
                // The chip takes the cover over; without a chip nobody would own it, so it is
                // disposed at once.
                if (chip)
                    chip->add_cover(cover);
                else
                    cover->dispose();
            }
        } else if (group->layer != &L::None && group->layer != &L::Chip) {
            // Only a frozen cover can travel with a returned chip. Other covers, tiles and
            // subchips need placeStep, which works on the cell.
            warn("Invalid layer generated");
        }
    }
    return chip;
}

}  // namespace match3::sequence
