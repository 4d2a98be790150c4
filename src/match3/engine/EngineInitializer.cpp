#include "match3/engine/EngineInitializer.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "log/Logger.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/GeneratorSequenceOld.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/supply/DrillManager.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/field/wave/WaveCheck.h"
#include "match3/engine/goal/task/GoalTaskSetup.h"
#include "match3/engine/init/GoalSetup.h"
#include "match3/engine/init/LevelContentImport.h"
#include "match3/engine/init/ModeGoal.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/ExcludedRange.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/LevelColors.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/generator/Generator.h"

namespace match3 {

namespace {

std::string at(int32_t row, int32_t column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string generatorAt(const GeneratorNode& node) {
    return at(node.row, node.column) + " (side " + std::string(node.side->id) + ")";
}

}  // namespace

EngineInitializer::EngineInitializer(Match3Engine& engine)
    : engine_(engine),
      import_(&LevelImporter::Instance()),
      ownGoals_(std::make_unique<GoalTaskSetup>(engine)),
      goals_(ownGoals_.get()) {}

EngineInitializer::~EngineInitializer() = default;

Field& EngineInitializer::field() const {
    return engine_.field();
}

void EngineInitializer::setContentImport(LevelContentImport* import) {
    import_ = import ? import : &LevelImporter::Instance();
}

int32_t EngineInitializer::RemapSeed(const Level& level, int32_t seed) {
    return ExcludedRange::Parse(level.info.excludedSeeds).remap(seed);
}

void EngineInitializer::initialize(const LevelInstance& instance) {
    Match3Engine::Assert(instance.level != nullptr, "level instance without a level");
    Level& level = *instance.level;
    const LevelInfo& info = level.info;
    // The level and the scratch lists are held only while the run lasts, also when it fails.
    struct Release {
        EngineInitializer& self;
        ~Release() {
            self.level_ = nullptr;
            self.levelCells_.clear();
            self.tagOrder_.clear();
            self.fallthrough_.clear();
        }
    } release{*this};
    // The level's cells in its visiting order, read once for the size check and both passes.
    levelCells_.clear();
    level.field.cells.visit([this](int32_t row, int32_t column, Cell& cell) {
        levelCells_.push_back({row, column, &cell});
    });
    refuseUnbuilt(level);
    level_ = &level;
    // By tag, each with the place of its first appearance in the level's tag list.
    tagOrder_.clear();
    for (size_t i = 0; i < level.tags.getTags().size(); ++i)
        tagOrder_.emplace_back(level.tags.getTags()[i], i);
    std::stable_sort(tagOrder_.begin(), tagOrder_.end(), [](const auto& x, const auto& y) {
        return std::less<const CellTag*>()(x.first, y.first);
    });
    tagOrder_.erase(std::unique(tagOrder_.begin(), tagOrder_.end(),
                                [](const auto& x, const auto& y) { return x.first == y.first; }),
                    tagOrder_.end());
    engine_.beginPlay(level, instance.seed);
    engine_.rng().initialize(0, RemapSeed(level, instance.seed));

    fallthrough_.clear();
    field().initialize();
    field().setBubblesOverride(info.bubbles_override);
    // The cells' per-turn random orders come from their own generator, seeded from the
    // level seed itself and then from two of its own draws; a third seeds the adjuster.
    field().randomOrderRng.initialize(0, instance.seed);
    const int32_t a = field().randomOrderRng.next(31);
    const int32_t b = field().randomOrderRng.next(31);
    field().randomOrderRng.initialize(a, b);
    field().colorAdjust().initialize(field().randomOrderRng.next(31));

    const Match3EnginePreset* preset = engine_.preset();
    const bool locked = info.colors().lockVisual() || (preset && !preset->allowColorShuffle());
    engine_.colors().initialize(info.colors());
    engine_.colors().shuffleVisual(locked, instance.seed, engine_.rng());

    // An import refused half-way is aborted: the importer keeps nothing of this field.
    struct ImportBracket {
        LevelContentImport& import;
        Field& field;
        bool open = true;
        ~ImportBracket() {
            if (open)
                import.abortImport(field);
        }
    } bracket{*import_, field()};
    import_->beginImport(field());
    // Every cell exists before any content is imported: a cover spread over several cells
    // finds its neighbours by position.
    build_contents = false;
    for (const LevelCell& c : levelCells_)
        visitCell(c.row, c.column, *c.cell);
    build_contents = true;
    for (const LevelCell& c : levelCells_)
        visitCell(c.row, c.column, *c.cell);
    field().importPortals(level.field.portals);
    for (size_t i = 0; i < level.field.generators.count(); ++i)
        visitGenerator(*level.field.generators.at(i));
    importPlates();
    for (FossilTemplate* fossil : level.field.fossils.list)
        import_->importFossil(field(), *fossil);
    // The whole board is active for the end of the import. Its subchip nodes are made once,
    // by the start frame's fill below, after gravity: until then nothing reads them, and the
    // nodes a fill here made would go at once (none has edges yet).
    field().fillActiveGrid();
    field().drillManager().validate();
    field().magicBoxManager().validate();
    FieldFrame imported;
    imported.copyFrom(field().activeFrame);
    const size_t importedCells = field().allCells().size();
    bracket.open = false;
    import_->endImport(field());

    for (const auto& [row, column] : fallthrough_)
        field().projectFallthrough(level.field.cells, row, column);
    buildZones();
    field().specialGeneration().initializeFromLevel();
    field().rebuildGravity();
    field().liquidManager().initialize();
    for (Padlock* padlock : level.field.padlocks.padlocks)
        import_->importPadlock(field(), *padlock);
    buildStartFrame(imported, importedCells);
    FieldFrame filled;
    filled.copyFrom(field().activeFrame);
    const size_t cells = field().allCells().size();
    addGoals();
    engine_.taskList().postRegister();
    updateStartFrame(filled, cells);
    // Every cell is made now: a wave that could never be stamped, whether the wave list or a
    // script names it, refuses the level here.
    for (Wave* wave : level.getWaves())
        WaveCheck::CheckPieces(field(), *wave);
    if (level.script.chunks().empty()) {
        engine_.script().doInitStd();
    } else {
        for (const ScriptChunk* chunk : level.script.chunks())
            engine_.script().doInitChunk(*chunk);
    }
}

void EngineInitializer::visitCell(int32_t row, int32_t column, Cell& cell) {
    if (!build_contents) {
        buildStructure(row, column, cell);
        return;
    }
    if (EngineCell* engineCell = field().getAnyCell(row, column))
        import_->importCellContents(field(), *engineCell, cell);
}

void EngineInitializer::buildStructure(int32_t row, int32_t column, Cell& cell) {
    if (cell.type == &CellType::Blocked)
        return;
    if (cell.type == &CellType::Fallthrough) {
        fallthrough_.emplace_back(row, column);
        return;
    }
    field().activeFrame.extend(row, column);
    field().borderSet.getOrCreateCellBorders(row, column);
    EngineCell& engineCell = *field().makeCell(row, column);
    engineCell.setColorWeight(cell.colorWeight());
    cellTags_.clear();
    for (CellTagging* mark = cell.firstTag(); mark; mark = mark->next) {
        if (mark->bit)
            cellTags_.push_back(mark->tag);
    }
    std::sort(cellTags_.begin(), cellTags_.end(),
              [this](const CellTag* x, const CellTag* y) { return tagPlace(x) < tagPlace(y); });
    engineCell.tags.insert(engineCell.tags.end(), cellTags_.begin(), cellTags_.end());
    engineCell.randomOrder = engine_.rng().nextInt(65535);
    engineCell.type = cell.type ? cell.type : &CellType::Normal;
    engineCell.direction = cell.direction ? cell.direction : &Side::Bottom;
}

size_t EngineInitializer::tagPlace(const CellTag* tag) const {
    const auto it = std::lower_bound(tagOrder_.begin(), tagOrder_.end(), tag,
                                     [](const auto& entry, const CellTag* t) {
                                         return std::less<const CellTag*>()(entry.first, t);
                                     });
    return it != tagOrder_.end() && it->first == tag ? it->second : 0;
}

namespace {

// As the level file has it: an empty text is not written, so it counts as none.
bool HasValveText(const Generator& generator) {
    return generator.valve && !generator.valve->empty();
}

}  // namespace

void EngineInitializer::visitGenerator(const Generator& generator) {
    const int32_t row = generator.row();
    const int32_t column = generator.column();
    GeneratorNode& node = *field().generators().create(row, column, generator.side());
    const int32_t high = engine_.rng().nextInt(2147483647);
    const int32_t low = engine_.rng().nextInt(2147483647);
    node.rng.initialize(high, low);
    // A generator without a cell still takes its two seeds (gravity gives it no edge).
    if (HasValveText(generator)) {
        GeneratorValve* valve = GeneratorValve::FromText(generator.valve_finite, *generator.valve);
        if (valve->tags.empty())
            valve->dispose();
        else
            node.setValve(valve);
    }
    if (generator.sequence)
        setGeneratorSequence(node, generator);
    node.edgeOnly = generator.edgeOnly;
    node.liquidOnly = generator.liquidOnly;
    setGeneratorWeights(node, generator);
    node.adjust(field());
}

void EngineInitializer::setGeneratorSequence(GeneratorNode& node, const Generator& generator) {
    if (!generator.new_sequence) {
        node.setSequenceOld(GeneratorSequenceOld::Make(node, *generator.sequence));
        return;
    }
    // A text that does not parse leaves the generator dropping weighted chips; the level
    // still plays, and the log says which generator and why.
    sequence::GeneratorPtr parsed;
    try {
        parsed = sequence::GeneratorParser::Instance().parse(*generator.sequence);
    } catch (const sequence::GeneratorParseError& e) {
        kestrel::Log.error("loader", "Parse error in generator: $(err)\nGenerator at $(at): $(str)",
                           kestrel::Record{{"at", generatorAt(node)},
                                           {"err", std::string(e.what())},
                                           {"str", *generator.sequence}});
        return;
    }
    // A snail without content would stop the game when it drops: the level does not start.
    sequence::GeneratorUtils::RefuseEmptySnail(*parsed, "Generator at " + generatorAt(node));
    // A blank valve text still counts as the level's own choice: no automatic valve then.
    if (engine_.level()->info.auto_valves && !HasValveText(generator))
        setAutomaticValve(node, *parsed, generator.valve_finite);
    node.setSequence(std::move(parsed));
}

void EngineInitializer::setAutomaticValve(GeneratorNode& node, const sequence::Generator& tree,
                                          bool finite) {
    std::vector<const sequence::ProducerTag*> tags;
    tree.collect_tags(tags, false);
    if (tags.empty())
        return;
    GeneratorValve* valve = GeneratorValve::Make(finite);
    const bool bubbles = field().hasBubblesOverride();
    for (const sequence::ProducerTag* tag : tags) {
        const bool fish = tag == &sequence::ProducerTag::Fish;
        valve->tags.emplace_back(fish && bubbles ? std::string_view("bubble") : tag->id);
    }
    node.setValve(valve);
}

void EngineInitializer::setGeneratorWeights(GeneratorNode& node, const Generator& generator) {
    node.clearWeights();
    Match3Engine::Assert(engine_.level() != nullptr, "generator import without a level");
    const LevelColors& colors = engine_.level()->info.colors();
    const GeneratorWeights& source =
        generator.useDefaults() ? colors.default_generator() : generator;
    bool levelColor = false;
    for (const Color* color : Color::ALL) {
        const EngineColor* slot = engine_.colors().translate(*color);
        if (!slot)
            continue;
        if (!source.useDefaults()) {
            node.setLevelWeight(static_cast<size_t>(slot->index), source.getWeightForColor(*color));
        } else if (colors.has(*color)) {
            node.setLevelWeight(static_cast<size_t>(slot->index), 1);
            levelColor = true;
        }
    }
    // Every chip such a generator drops takes a colour drawn from the level's colours; with
    // none it would drop only chips of the first slot, a colour the level does not have, and
    // they match among themselves without end. A generator without a cell drops nothing.
    if (source.useDefaults() && !levelColor && field().getAnyCell(node.row, node.column)) {
        throw EngineExternalError("generator_without_colors",
                                  "The generator at " + generatorAt(node) +
                                      " draws from the level's colour set, which has no colour");
    }
}

void EngineInitializer::importPlates() {
    struct Visitor : ICellBorderVisitor {
        Visitor(Field& field, LevelContentImport& import) : field(field), import(import) {}
        void visitBorder(int32_t row, int32_t column, const Side& side,
                         CellBorder& border) override {
            if (!border.plate())
                return;
            if (EngineBorder* engineBorder = field.getAnyBorder(row, column, side))
                import.importPlate(field, *engineBorder, border);
        }
        Field& field;
        LevelContentImport& import;
    } visitor(field(), *import_);
    level_->field.borders.iterate(visitor);
}

void EngineInitializer::buildZones() {
    for (const Zone* zone : level_->zones()) {
        if (!zone->name)
            continue;
        engine_.zones().add(*zone->name, EngineZone::Make(zone->minColumn, zone->minRow,
                                                          zone->maxColumn, zone->maxRow));
    }
}

void EngineInitializer::refuseUnbuilt(Level& level) {
    // The board is sized by the span of its cells: a span the active frame could never hold
    // is refused before anything is allocated for it.
    int64_t minRow = INT32_MAX, minColumn = INT32_MAX, maxRow = INT32_MIN, maxColumn = INT32_MIN;
    for (const LevelCell& c : levelCells_) {
        if (c.cell->type == &CellType::Blocked)
            continue;
        minRow = std::min<int64_t>(minRow, c.row);
        maxRow = std::max<int64_t>(maxRow, c.row);
        minColumn = std::min<int64_t>(minColumn, c.column);
        maxColumn = std::max<int64_t>(maxColumn, c.column);
    }
    if (minRow <= maxRow &&
        (maxRow - minRow >= Field::MaxFrameSide || maxColumn - minColumn >= Field::MaxFrameSide)) {
        throw EngineExternalError(
            "level_too_large", "Level cells span rows " + std::to_string(minRow) + " to " +
                                   std::to_string(maxRow) + ", columns " +
                                   std::to_string(minColumn) + " to " + std::to_string(maxColumn) +
                                   "; a level spans at most " +
                                   std::to_string(Field::MaxFrameSide) + " rows and columns");
    }
    LiquidManager::CheckIDs(level.field.liquid);
}

void EngineInitializer::buildStartFrame(const FieldFrame& imported, size_t cells) {
    Field& f = field();
    if (const EngineZone* start = engine_.zones().getZone("Start")) {
        f.setActiveFrame(start->top, start->left, start->bottom, start->right);
        return;
    }
    if (!isFilledStartFrame(imported, cells)) {
        f.buildActiveFrame(0, 0, StartFrameLast, StartFrameLast);
        return;
    }
    // The fill would take every cell out of the grid and put it back where it was, the same
    // lists and indices. What it does besides: the subchip nodes, made now over the gravity
    // built since, and the shape memo's forgetting, which forgets nothing here: the memo
    // learns only in the flow pass, which has not run since the import's fill forgot every
    // cell, and it was told of every chip and colour change since.
    f.subchipFlow().rebind();
    f.drillManager().validate();
    f.magicBoxManager().validate();
}

bool EngineInitializer::isFilledStartFrame(const FieldFrame& imported, size_t cells) const {
    // The frame buildActiveFrame would fill: the cells of the first rows and columns.
    Field& f = field();
    FieldFrame frame;
    for (int32_t r = 0; r <= StartFrameLast; ++r) {
        for (int32_t c = 0; c <= StartFrameLast; ++c) {
            if (f.getAnyCell(r, c))
                frame.extend(r, c);
        }
    }
    if (frame.isEmpty() || !frame.equals(imported) || !f.activeFrame.equals(imported) ||
        f.allCells().size() != cells)
        return false;
    // Covers answer a fill, registering again.
    for (const EngineCell* cell : f.activeCells) {
        if (cell->covers.hasAny())
            return false;
    }
    return true;
}

void EngineInitializer::updateStartFrame(const FieldFrame& filled, size_t cells) {
    // buildStartFrame filled the frame, and setting up the goals changes no cell. A second fill
    // takes every active cell out of the frame and puts it back where it was: the same grid,
    // lists and subchip nodes, and the shape memo forgets again what it forgot then (no scan ran
    // in between). Only covers answer it, a drill or a magic box registering again with its
    // reports, so a frame whose cells have no cover keeps its fill.
    Field& f = field();
    bool refill = !f.activeFrame.equals(filled) || f.allCells().size() != cells;
    for (size_t i = 0; i < f.activeCells.size() && !refill; ++i)
        refill = f.activeCells[i]->covers.hasAny();
    if (refill) {
        f.updateActiveFrame();
        return;
    }
    // The end of the fill, then what updateActiveFrame does after it.
    f.drillManager().validate();
    f.magicBoxManager().validate();
    f.padlockManager().updateActives();
    f.drillManager().updateActives();
    engine_.queueRescan();
}

void EngineInitializer::addGoals() {
    const LevelMode* mode = level_->info.mode;
    if (!mode)
        throw EngineExternalError("level_mode_missing", "Level has no mode");
    const std::optional<std::string_view> goal = ModeGoal::TaskTypeOf(*mode);
    if (!goal) {
        throw EngineExternalError("level_mode_not_implemented",
                                  "Level mode '" + std::string(mode->id) + "' not implemented");
    }
    checkTaskCounts();
    if (!goal->empty())
        goals_->addGoalTask(*goal, 0);
    for (const LevelTask& task : level_->info.tasks()) {
        const std::string_view id = task.type ? task.type->id : std::string_view();
        if (!goals_->addGoalTask(id, task.count))
            kestrel::Log.warning("level-loader", "Invalid task $(task)",
                                 kestrel::Record{{"task", std::string(id)}});
    }
}

// A negative count never counts and never completes: the level could not be won, so it is
// refused before anything starts.
void EngineInitializer::checkTaskCounts() const {
    const std::vector<LevelTask>& tasks = level_->info.tasks();
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].count < 0) {
            const std::string id = tasks[i].type ? std::string(tasks[i].type->id) : "";
            throw EngineExternalError("level_task_negative_count",
                                      "Level task " + std::to_string(i + 1) + " '" + id +
                                          "' has count " + std::to_string(tasks[i].count) +
                                          "; a goal count must be 0 or more");
        }
    }
}

}  // namespace match3
