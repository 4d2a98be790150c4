/*
 * Turns the shortfall of each special generator, its max less what countOnBoard finds, into chance
 * held in the state's accumulator, and turns that chance into pieces. There are two routes: apply
 * runs the Spawn states and writes pieces into cells through the field's wave, while generate
 * answers one edge for the Generate states and returns a chip. placePiece and makeChip are the two
 * places that map a type to its piece. The states are pooled objects that the list owns, and its
 * order decides who is asked first.
 */
#include "match3/engine/field/generator/SpecialGeneration.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverSet.h"
#include "match3/engine/field/generator/SpecialGeneratorState.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/tile/TileRegistry.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

using Type = SpecialGeneratorType;

// A generator whose settings name no tag takes the level's tag of this name.
constexpr std::string_view DefaultTag = "SpecialGen";

// The level's generators are built in the order of their type ids as text.
const std::array<const SpecialGeneratorType*, 11> ByIdText{
    &Type::Custom1, &Type::Custom2, &Type::Custom3, &Type::Diamonds, &Type::Fish,     &Type::Food_1,
    &Type::Food_2,  &Type::Food_3,  &Type::Stone,   &Type::GoldTile, &Type::WaterFish};

// Types are told apart by address here and below, so a state has to point at the shared constants
// and not at a copy of one.
bool isFood(const SpecialGeneratorType& type) {
    return &type == &Type::Food_1 || &type == &Type::Food_2 || &type == &Type::Food_3;
}

bool isCustom(const SpecialGeneratorType& type) {
    return &type == &Type::Custom1 || &type == &Type::Custom2 || &type == &Type::Custom3;
}

// Ask only after isFood: every type other than Food_1 and Food_2 gives level 2.
int32_t foodLevel(const SpecialGeneratorType& type) {
    return &type == &Type::Food_1 ? 0 : &type == &Type::Food_2 ? 1 : 2;
}

// An empty text counts as blank too, since the search finds nothing in it.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// Takes null: the cast of a null chip is null, so an empty cell is not fishy and callers need no
// test of their own.
bool isFishy(const Chip* chip) {
    const auto* mundane = dynamic_cast<const MundaneChip*>(chip);
    return mundane && mundane->fishy;
}

// Compares tags by address. Callers deal with a null tag first, because for them it means that
// every cell will do.
bool carries(const EngineCell& cell, const CellTag* tag) {
    return std::find(cell.tags.begin(), cell.tags.end(), tag) != cell.tags.end();
}

// The priority of a cell by what stands in it: the kind that is generated already is never
// chosen again, a free cell is a normal choice and any other chip says how welcome the piece
// is on it.
int32_t byChip(const Chip* chip, bool alreadyThere, const SpecialGeneratorType& type) {
    if (!chip)
        return SpecialGeneration::NormalPriority;
    // Comes before the chip's own answer: a diamond put over a diamond would use up a piece and
    // leave the board as short as before.
    if (alreadyThere)
        return SpecialGeneration::Disallow;
    return chip->getSpecialGenPriority(type);
}

// Puts a piece made from the chip kind into the cell through the open wave.
void replaceFromType(WaveGenerator& wave, EngineCell& cell, const ChipType& chipType) {
    ChipTemplate* chip = ChipTemplate::Make(chipType, nullptr);
    // Gives the template back on both ways out, the plain return and an exception from the wave.
    struct Release {
        ChipTemplate* chip;
        ~Release() { chip->dispose(); }
    } release{chip};
    wave.replaceChipFromTemplate(cell, chip);
}

}  // namespace

SpecialGeneration::~SpecialGeneration() {
    reset();
}

// The states go back to the pool, which may hand them out again, so pointers obtained through
// states or getByIndex must not be used after this.
void SpecialGeneration::reset() {
    for (SpecialGeneratorState* state : states_)
        state->dispose();
    states_.clear();
}

// Appends to the list without clearing it, so call reset first if states may already be there.
void SpecialGeneration::initializeFromLevel() {
    Match3Engine& engine = field_.engine();
    const Level* level = engine.level();
    Match3Engine::Assert(level != nullptr, "special generation without a level");
    const CellTag* defaultTag = level->tags.findByName(DefaultTag);
    for (const SpecialGeneratorType* type : ByIdText) {
        // A type the level does not set up is passed over before the seeding below and so takes no
        // engine draw.
        const SpecialGenerator* settings = level->findSpecialGenerator(*type);
        if (!settings)
            continue;
        const SpecialGeneratorMode& mode =
            settings->mode ? *settings->mode : SpecialGeneratorMode::Generate;
        // Holds the state until addGenerator takes it, because parsing the sequence can throw; the
        // deleter returns it to the pool instead of deleting it.
        std::unique_ptr<SpecialGeneratorState, void (*)(SpecialGeneratorState*)> state(
            SpecialGeneratorState::Make(*type, mode, settings->max, settings->percent,
                                        settings->count),
            [](SpecialGeneratorState* s) { s->dispose(); });
        // Drawn for every state, with or without a sequence, so the number of engine draws depends
        // only on how many generators the level sets up.
        state->rng.initialize(0, engine.rng().next(31));
        if (settings->sequence) {
            state->sequence = sequence::GeneratorParser::Instance().parse(*settings->sequence);
            sequence::GeneratorUtils::RefuseEmptySnail(
                *state->sequence, "Special generator " + std::string(type->id));
        }
        // countForGenerator adds up these tasks for a custom type. With none the sum is 0 and the
        // shortfall stays at the full max.
        if (settings->counters)
            state->fillTasksFrom(*settings->counters);
        // Make leaves a state disabled, and both apply and generate pass over disabled ones.
        state->enabled = true;
        if (!settings->tag || isBlank(*settings->tag))
            state->tag = defaultTag;
        else
            state->tag = level->tags.findByName(*settings->tag);
        addGenerator(state.release());
    }
}

// Takes ownership: reset or the destructor disposes the state, so the caller must not.
void SpecialGeneration::addGenerator(SpecialGeneratorState* state) {
    states_.push_back(state);
}

bool SpecialGeneration::apply() {
    bool placed = false;
    for (SpecialGeneratorState* state : states_) {
        // A count of 0 is used up, while -1 has no limit and passes. The loop goes on after a
        // success, so one generator's piece does not keep the later ones from their turn.
        if (state->enabled && state->count != 0 && applyState(*state))
            placed = true;
    }
    return placed;
}

bool SpecialGeneration::applyState(SpecialGeneratorState& state) {
    if (state.mode != &SpecialGeneratorMode::Spawn)
        return false;
    const int32_t present = countOnBoard(state);
    // Worked in 64 bits so that the subtraction cannot overflow. A limited count caps the result:
    // max 5, 1 present and count 2 give 2 and not 4, which also slows the gathering of chance.
    int64_t deficit = int64_t{state.max} - present;
    if (state.count > 0)
        deficit = std::min<int64_t>(deficit, state.count);
    // With nothing missing the gathered chance is dropped, so a full board does not save up for a
    // burst later.
    if (deficit <= 0) {
        state.accumulator = 0;
        return false;
    }
    int64_t due = 0;
    state.setAccumulator(int64_t{state.accumulator} + deficit * state.percent);
    // A board without a single piece gets at least one due. Exactly 10000 does not enter the loop
    // below, but the draw after it, from 0 to 9999, is then bound to succeed.
    if (present == 0 && state.accumulator < SpecialGeneratorState::FullCount)
        state.accumulator = SpecialGeneratorState::FullCount;
    // Example: accumulator 23000 with 3 missing makes two pieces due and leaves 3000, which the
    // draw below turns into a third in 30 of 100 cases. A lost draw keeps the 3000 for the next
    // pass; a won one clears it.
    while (deficit > 0 && state.accumulator > SpecialGeneratorState::FullCount) {
        ++due;
        --deficit;
        state.accumulator -= SpecialGeneratorState::FullCount;
    }
    if (deficit > 0 && state.accumulator > 0 &&
        field_.engine().rng().nextInt(SpecialGeneratorState::FullCount) < state.accumulator) {
        ++due;
        state.accumulator = 0;
    }
    if (due == 0)
        return false;
    WaveGenerator& wave = field_.waveGenerator();
    // Must be open before placePiece, which writes into it and relies on it to pass over cells
    // filled earlier in this pass.
    wave.begin();
    int64_t placed = 0;
    // Stops at the first piece that cannot be placed. The accumulator was charged for all due
    // pieces above, so the rest are not carried over.
    while (placed < due && placePiece(state)) {
        ++placed;
        if (state.count > 0)
            --state.count;
    }
    // The wave was opened and has to be closed even when empty; the listener hears nothing of it.
    if (placed == 0) {
        wave.commit();
        return false;
    }
    IMatch3EngineListener& listener = field_.listener();
    // The commit runs between begin and end, so whatever it reports to the listener can be put
    // down to this state.
    listener.onSpecialGeneratorGenerationBegin(&state);
    wave.commit();
    listener.onSpecialGeneratorGenerationEnd();
    return true;
}

bool SpecialGeneration::placePiece(SpecialGeneratorState& state) {
    const SpecialGeneratorType& type = *state.type;
    // A stone piece chooses its cell like every other kind, with the engine's draws for tied
    // cells, and only then fails: later draws of the game follow from those.
    EngineCell* cell = findCellForGeneration(type, state.tag);
    if (!cell || &type == &Type::Stone)
        return false;
    WaveGenerator& wave = field_.waveGenerator();
    if (isFood(type)) {
        replaceFromType(wave, *cell, ChipRegistry::Food(foodLevel(type)));
    } else if (&type == &Type::WaterFish) {
        replaceFromType(wave, *cell, ChipWaterFish::Get(Color::Colorless));
    } else if (&type == &Type::Diamonds) {
        replaceFromType(wave, *cell, ChipRegistry::Diamond());
    } else if (&type == &Type::Fish) {
        // A fish is made by a mutator on the cell, where the other kinds put in a chip or tile;
        // hence the preference for a chip that can carry a trophy in getEgliblilityForGeneration.
        wave.applyMutator(*cell, CellMutator::MakeFishy);
    } else if (&type == &Type::GoldTile) {
        wave.replaceTileFromTileType(*cell, &TileRegistry::Golden(0));
    } else {
        // Only the custom types get this far. Their content is drawn from the state's own rng, not
        // from the engine's, which serves the choice of cell.
        sequence::GeneratorProducer::resetIfEmpty(field_, state.sequence.get());
        return sequence::GeneratorProducer::Instance().spawnWithWave(field_, state.rng, *cell,
                                                                     state.sequence.get(), 0, wave);
    }
    return true;
}

Chip* SpecialGeneration::generate(EngineCell& cell, GeneratorNode* node, CellEdge& edge,
                                  const EngineColor* color) {
    // Leaves the accumulators untouched, so no chance gathers once the score goal is reached.
    if (states_.empty() || field_.engine().isScoreGoalReached())
        return nullptr;
    // A pure query of the board, asked once and only when some state needs it.
    int32_t probablyLast = -1;
    for (SpecialGeneratorState* state : states_) {
        if (!state->enabled || state->count == 0 || state->mode != &SpecialGeneratorMode::Generate)
            continue;
        // The only test of the cell on this route; the priorities are used for spawning alone.
        if (state->tag && !carries(cell, state->tag))
            continue;
        if (probablyLast < 0)
            probablyLast = field_.findIfCellIsProbablyLastGeneration(cell) ? 1 : 0;
        // The first state to give a chip ends the search, and those after it gather no chance from
        // this call. Those before it have already updated theirs.
        if (Chip* chip = generateFrom(*state, cell, node, edge, color, probablyLast == 1))
            return chip;
    }
    return nullptr;
}

Chip* SpecialGeneration::generateFrom(SpecialGeneratorState& state, EngineCell& cell,
                                      GeneratorNode* node, CellEdge& edge, const EngineColor* color,
                                      bool probablyLast) {
    // Example: max 4, 1 present and percent 500 add 3 * 500 / 10 = 150 a call. From 0 the 67th
    // such call reaches 10050 and passes the threshold. The count does not cap the shortfall here,
    // as a call makes one piece at most.
    const int32_t present = countOnBoard(state);
    const int64_t deficit = int64_t{state.max} - present;
    if (deficit <= 0) {
        state.accumulator = 0;
        return nullptr;
    }
    // A tenth of a spawn pass's chance, the fraction dropped.
    state.setAccumulator((int64_t{state.accumulator} * 10 + deficit * state.percent) / 10);
    // The last likely chance for a board with no piece: at exactly 10000 the first branch below is
    // missed, but the draw in the second cannot fail.
    if (present == 0 && state.accumulator < SpecialGeneratorState::FullCount && probablyLast)
        state.accumulator = SpecialGeneratorState::FullCount;
    if (state.accumulator > SpecialGeneratorState::FullCount) {
        // Pays for one piece and keeps the rest, so 10050 leaves 50. The other branch clears
        // everything, and its draw is made only for a probably last generation, so other calls do
        // not advance the state's rng here.
        state.accumulator -= SpecialGeneratorState::FullCount;
    } else if (state.accumulator > 0 && probablyLast &&
               state.rng.nextInt(SpecialGeneratorState::FullCount) < state.accumulator) {
        state.accumulator = 0;
    } else {
        return nullptr;
    }
    Chip* chip = makeChip(state, cell, node, edge, color);
    // Lowered only for a chip that was really made. An unlimited count stays at -1, and chance
    // spent on a type that yields no chip is not given back.
    if (chip && state.count > 0)
        --state.count;
    return chip;
}

Chip* SpecialGeneration::makeChip(SpecialGeneratorState& state, EngineCell& cell,
                                  GeneratorNode* node, CellEdge& edge, const EngineColor* color) {
    const SpecialGeneratorType& type = *state.type;
    if (&type == &Type::Fish) {
        NormalChip* chip = NormalChip::Make(field_);
        chip->withColor(color);
        chip->makeFishy();
        return chip;
    }
    // Takes the edge's colour, whereas placePiece puts down a colourless water fish.
    if (&type == &Type::WaterFish) {
        EngineChipWaterFish* chip = EngineChipWaterFish::Make(field_);
        chip->colorize(color);
        return chip;
    }
    if (isFood(type))
        return FoodChip::Make(field_, foodLevel(type));
    if (&type == &Type::Diamonds)
        return DiamondChip::Make(field_);
    if (isCustom(type)) {
        sequence::GeneratorProducer::resetIfEmpty(field_, state.sequence.get());
        return sequence::GeneratorProducer::Instance().generate(
            field_, edge, cell, cell.active, state.rng, state.sequence.get(), node, false);
    }
    // Stone and GoldTile have no branch above, so an edge gets no piece from them.
    return nullptr;
}

// First come the refusals that hold for every type, then the rules of the single type. Since a
// refusal returns at once, no type rule can raise a cell again.
int32_t SpecialGeneration::getEgliblilityForGeneration(const EngineCell& cell,
                                                       const SpecialGeneratorType& type,
                                                       const CellTag* tag) const {
    if (tag && !carries(cell, tag))
        return Disallow;
    if (!cell.covers.doesAllowSpecialGeneration(field_))
        return Disallow;
    if (cell.type == &CellType::Blocked)
        return Disallow;
    // Looks at currentChip, while countForGenerator looks at incomingChip, so a cell's priority
    // and its count need not concern the same chip.
    const Chip* chip = cell.currentChip;
    if (chip && chip->isSolidifier())
        return Disallow;
    if (&type == &Type::WaterFish)
        return byChip(chip, chip && chip->isWaterFish(), type);
    if (&type == &Type::Diamonds)
        return byChip(chip, chip && chip->isDiamond(), type);
    // Food of one level refuses food of every other level as well, in line with the shared total
    // in countForGenerator.
    if (isFood(type))
        return byChip(chip, chip && chip->isFood(), type);
    if (&type == &Type::Fish) {
        // The best place for a fish is a chip that is not fishy yet and can carry a trophy. The
        // rest fall to byChip: refused if fishy, normal if empty, else the chip's own answer.
        if (chip && !isFishy(chip) && WaveGenerator::canHaveAttachedTrophy(chip))
            return HighPriority;
        return byChip(chip, isFishy(chip), type);
    }
    if (&type == &Type::GoldTile) {
        for (const Tile* tile = cell.tiles.top; tile; tile = tile->next) {
            if (tile->getLayer() == Tile::LayerGolden)
                return Disallow;
        }
        return NormalPriority;
    }
    // Custom pieces want a bare cell: one tile or cover rules it out, and an empty cell beats most
    // chips by getting HighPriority.
    if (isCustom(type)) {
        if (cell.tiles.top || cell.covers.hasAny())
            return Disallow;
        if (!chip)
            return HighPriority;
        return chip->getSpecialGenPriority(type);
    }
    // Reached by Stone, which thus finds cells and causes tie draws although placePiece then
    // fails.
    return NormalPriority;
}

int32_t SpecialGeneration::countForGenerator(EngineCell& cell,
                                             const SpecialGeneratorState& state) const {
    const SpecialGeneratorType& type = *state.type;
    const Chip* chip = cell.incomingChip;
    if (&type == &Type::Diamonds)
        return chip && chip->isDiamond() ? 1 : 0;
    if (&type == &Type::WaterFish)
        return chip && chip->isWaterFish() ? 1 : 0;
    // Food counts by level, whichever food type asks: one chip of level 2 counts 3 and alone
    // satisfies a max of 3.
    if (isFood(type)) {
        const auto* food = dynamic_cast<const FoodChip*>(chip);
        return food ? food->level + 1 : 0;
    }
    if (&type == &Type::Fish)
        return isFishy(chip) ? 1 : 0;
    if (&type == &Type::GoldTile) {
        for (const Tile* tile = cell.tiles.top; tile; tile = tile->next) {
            if (dynamic_cast<const TileEngineGold*>(tile))
                return 1;
        }
        return 0;
    }
    // The tasks are added up separately, so a piece that two of them count is counted twice.
    if (isCustom(type)) {
        int32_t sum = 0;
        for (TaskType* task : state.tasks)
            sum += cell.countGoals(field_, *task, field_.activeFrame);
        return sum;
    }
    return 0;
}

// Counts afresh at each call and keeps nothing; applyState calls it once and then lowers its own
// shortfall for each piece due.
int32_t SpecialGeneration::countOnBoard(const SpecialGeneratorState& state) const {
    int32_t sum = 0;
    for (EngineCell* cell : field_.activeCells)
        sum += countForGenerator(*cell, state);
    return sum;
}

EngineCell* SpecialGeneration::findCellForGeneration(const SpecialGeneratorType& type,
                                                     const CellTag* tag) {
    const WaveGenerator& wave = field_.waveGenerator();
    EngineCell* choice = nullptr;
    // Starts at LowPriority with no cell and no ties, so Disallow can neither beat nor equal it.
    // The first low cell makes one tie, and a draw among one is 0, so it is taken.
    int32_t best = LowPriority;
    int32_t ties = 0;
    // The active cells are kept in row-major order, top row first.
    for (EngineCell* cell : field_.activeCells) {
        if (wave.hasCell(*cell))
            continue;
        const int32_t priority = getEgliblilityForGeneration(*cell, type, tag);
        // A better cell starts the ties over at 1 and costs no draw.
        if (priority > best) {
            best = priority;
            choice = cell;
            ties = 1;
        } else if (priority == best) {
            // The third equal cell replaces the choice with chance 1/3, which leaves 1/2 * 2/3 =
            // 1/3 for each of the first two. The draws depend on the order of the cells.
            ++ties;
            if (field_.engine().rng().nextInt(ties) == 0)
                choice = cell;
        }
    }
    return choice;
}

// The level's tags go along because a state stores its tag as an index into them.
void SpecialGeneration::save(kestrel::IStore& store) const {
    const Level* level = field_.engine().level();
    Match3Engine::Assert(level != nullptr, "special generation saved without a level");
    store.storeListBegin("gens");
    for (const SpecialGeneratorState* state : states_) {
        store.storeListElementBegin();
        state->save(store, level->tags);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

// Without the list nothing changes. States already held are kept, so reset first for an exact
// restore.
void SpecialGeneration::read(kestrel::IRead& archive) {
    const Level* level = field_.engine().level();
    Match3Engine::Assert(level != nullptr, "special generation read without a level");
    if (!archive.beginReadList("gens"))
        return;
    // The states join the list only when all of them read.
    std::vector<SpecialGeneratorState*> read;
    // A state that fails midway is given back by SpecialGeneratorState::Read itself; the handler
    // here only has to dispose those read before it.
    try {
        while (archive.beginReadListElement()) {
            read.push_back(SpecialGeneratorState::Read(archive, level->tags));
            archive.endReadListElement();
        }
        archive.endReadList();
    } catch (...) {
        for (SpecialGeneratorState* state : read)
            state->dispose();
        throw;
    }
    states_.insert(states_.end(), read.begin(), read.end());
}

// The order matters: disableAll would switch the chosen state off again if it ran second.
void SpecialGeneration::enableExclusively(SpecialGeneratorState& state) {
    disableAll();
    state.enabled = true;
}

// Only the switch changes; accumulator, count and rng stay, so a state enabled again goes on where
// it stopped.
void SpecialGeneration::disableAll() {
    for (SpecialGeneratorState* state : states_)
        state->enabled = false;
}

// Finds the state by identity, not by equal content. A state outside the list gives -1, which
// getByIndex answers with null.
int32_t SpecialGeneration::getGeneratorIndex(const SpecialGeneratorState& state) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i] == &state)
            return static_cast<int32_t>(i);
    }
    return -1;
}

SpecialGeneratorState* SpecialGeneration::getByIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= states_.size())
        return nullptr;
    return states_[static_cast<size_t>(index)];
}

}  // namespace match3
