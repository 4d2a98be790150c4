/*
 * Runs a match field without a match. Loading sets up the render host, the context and the
 * content; start then makes the field with its Lua callback table, and loadLevel or loadGame gives
 * it an engine. Tests step frames and read the outcome from the draw list, pictures, recorded Lua
 * calls and the observer's lines. An engine is either lent from level_ or owned by the field, with
 * the data it refers to kept in game_. Much of the order below follows from that: whatever refers
 * to an object lets go of it before the object goes.
 */
#include "support/FieldHarness.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "async/Async.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/scene/SceneContainer.h"
#include "lua/LuaReference.h"
#include "lua/LuaScriptLoading.h"
#include "lua/LuaState.h"
#include "lua/LuaTestSupport.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/liquid/LiquidBubbleRenderer.h"
#include "match3/game/field/liquid/LiquidRenderer.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/level/Level.h"
#include "match3/play/PlayFiles.h"
#if defined(__EMSCRIPTEN__)
#include "platform/gles/BrowserGpuContext.h"
#include "support/BrowserCanvas.h"
#else
#include "platform/egl/EglGpuContext.h"
#endif
#include "support/LevelEngine.h"
#include "support/MemoryFileSystem.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace match3::testsupport {

namespace {

// Stream buffer iterators skip no white space, so the source keeps its line breaks.
std::string ReadText(const char* path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

FieldHarness::FieldHarness(std::string folder, Gpu gpu, bool primary)
    : gpu_(gpu), primary_(primary), context_(std::move(folder)) {}

FieldHarness::FieldHarness(OwnContent content, Gpu gpu, bool primary)
    : gpu_(gpu), primary_(primary), context_(""), own_(std::move(content)) {}

// Defined here because the header only declares EngineConstants, and destroying the unique_ptr to
// it needs the complete type.
FieldHarness::Game::~Game() = default;

// The field refers to the engine, and an engine from loadGame to the data in game_, hence the
// first three steps. The earlier render host is put back once the context is gone but while egl_
// still exists, since members are destroyed only after this body. A harness that was never started
// passes through with empty pointers.
FieldHarness::~FieldHarness() {
    field_.reset();
    game_.reset();
    level_.reset();
    screen_.dispose();
    context_.reset();
    if (egl_)
        kestrel::platform::IRenderHost::install(previousRender_);
    kestrel::Async::Instance().resetForTesting();
}

std::shared_ptr<kestrel::IVirtualFileSystem> FieldHarness::Context::createVFS() {
    // The constructor for a test's own files passes an empty folder; its bundle and scripts are
    // then handed over by loadOwn instead of being found in a file system.
    if (folder_.empty())
        return std::make_shared<kestrel::testsupport::MemoryFileSystem>();
    return std::make_shared<kestrel::AndroidFS>(
        std::make_shared<kestrel::FolderPackageReader>(folder_), "app:/", "index/list");
}

void FieldHarness::start() {
    load();
    kestrel::LuaState& lua = *screen_.fieldResources().lua;
    const int top = lua.getTop();
    lua.loadString(callbackSource.empty() ? RecordingCallbacks : callbackSource);
    // The chunk takes no arguments and leaves one result, the callback table. The reference made
    // from it keeps the table alive after the stack is cut back to its old height.
    lua.call(0, 1);
    GameFieldCallback callback(lua.toReference(-1));
    lua.setTop(top);
    field_ =
        std::make_unique<GameField>(screen_.fieldResources(), primary_, pool_, std::move(callback));
    // Set before the field starts, so that anything it reports while starting is noted too.
    field_->setObserver(&observer_);
    field_->start(context_.render_device(), host_.stage().drawableWidth(),
                  host_.stage().drawableHeight());
}

void FieldHarness::load() {
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
    if (gpu_ == Gpu::Egl) {
        // In the web build the GPU is the page's WebGL 2 canvas, sized to the stage.
#if defined(__EMSCRIPTEN__)
        kestrel::testsupport::ReplaceCanvas(host_.stage().drawableWidth(),
                                            host_.stage().drawableHeight());
        egl_ = std::make_unique<kestrel::platform::BrowserRenderHost>("#canvas");
#else
        egl_ = std::make_unique<kestrel::platform::EglRenderHost>();
#endif
        // The host this one replaces is kept for the destructor to reinstall.
        previousRender_ = kestrel::platform::IRenderHost::install(egl_.get());
    }
    context_.initialize(&context_.createSceneContainer(host_.stage(), 0, true));
    tick();
    if (own_)
        loadOwn();
    else
        runStartScript();
    if (!effectsSource.empty()) {
        // Also when the start script required the content's module already.
        kestrel::LuaState& lua = *context_.mainLua();
        const int top = lua.getTop();
        lua.getGlobal("package");
        lua.getField(-1, "loaded");
        // Lua's require returns what package.loaded holds without looking for a source again. With
        // the entry nil, the next require takes the text put below; code that already holds the
        // old module's table keeps it.
        lua.pushNil();
        lua.setField(-2, "fx.effects");
        lua.setTop(top);
        put("fx.effects", "@fx/effects.lua", effectsSource);
    }
    if (!recordedPictures.empty())
        pictures_.install(*context_.display(), recordedPictures);
}

void FieldHarness::loadLevel(const std::string& levelPath, const std::string& constantsPath) {
    if (!field_)
        throw std::logic_error("the field harness loads a level after start");
    // The objects, the view and the camera let go of the old engine's board before it goes, so that
    // a level that fails to load leaves a field without a board rather than one on freed cells. The
    // old board's cells are unloaded first, so that their objects go with it.
    const FieldFrame loaded = field_->camera.loadedFrame();
    if (!loaded.isEmpty()) {
        // Both bounds belong to the frame: rows 0 to 5 are six rows.
        for (int32_t r = loaded.minRow; r <= loaded.maxRow; ++r)
            for (int32_t c = loaded.minColumn; c <= loaded.maxColumn; ++c)
                field_->cells().unloadCell(r, c);
    }
    // Cleared before game_ goes, since an engine from loadGame refers to the constants and the
    // environment kept there.
    field_->engine = nullptr;
    game_.reset();
    field_->reset();
    field_->view->layoutRender().rebuild(nullptr, nullptr);
    level_.reset();
    // If this throws, level_ is already empty, so engine() raises an error instead of returning
    // the engine of the level before.
    level_ = std::make_unique<LevelEngine>(levelPath, constantsPath);
    field_->engine = &level_->engine();
    field_->camera.reset();
    field_->camera.resetToActiveField();
}

namespace {

// Every report goes to the recorder first, then to the field.
class Tee : public IMatch3EngineListener {
public:
    Tee(IMatch3EngineListener& first, IMatch3EngineListener& second)
        : first_(first), second_(second) {}
// Expands once for each slot of the listener list, so a slot added there is forwarded without a
// change here. The parameters and arguments bring their own parentheses: with args (a, b) the body
// calls first_.name(a, b), then second_.name(a, b).
#define FIELD_HARNESS_TEE(slot, name, role, partner, params, args) \
    void name params override {                                    \
        first_.name args;                                          \
        second_.name args;                                         \
    }
    MATCH3_LISTENER_SLOTS(FIELD_HARNESS_TEE)
#undef FIELD_HARNESS_TEE

private:
    // Neither listener is owned. A recorder given to loadGame must live as long as the engine can
    // report to it.
    IMatch3EngineListener& first_;
    IMatch3EngineListener& second_;
};

}  // namespace

void FieldHarness::loadGame(const std::string& levelPath, int32_t seed,
                            const std::string& constantsPath, IMatch3EngineListener* recorder) {
    if (!field_)
        throw std::logic_error("the field harness loads a game after start");
    // Both files are read before play touches the field, so one that cannot be read leaves the
    // previous game running.
    auto game = std::make_unique<Game>();
    game->owned = PlayFiles::ReadConstants(constantsPath);
    game->constants = game->owned.get();
    game->read.level = PlayFiles::ReadLevel(levelPath);
    game->read.seed = seed;
    // Points into the Game object itself. That stays valid when the unique_ptr is moved, because
    // only the pointer moves and not the Game.
    game->instance = &game->read;
    play(std::move(game), recorder);
}

void FieldHarness::loadGame(const LevelInstance& instance, const EngineConstants& constants,
                            IMatch3EngineListener* recorder) {
    if (!field_)
        throw std::logic_error("the field harness loads a game after start");
    auto game = std::make_unique<Game>();
    // Only addresses are kept here and nothing is copied, unlike the overload that reads files and
    // owns what it read.
    game->constants = &constants;
    game->instance = &instance;
    play(std::move(game), recorder);
}

void FieldHarness::play(std::unique_ptr<Game> game, IMatch3EngineListener* recorder) {
    // A copy for this game, whose address the engine gets below; a test may then change the
    // harness's environment for the next game without affecting this one.
    game->environment = environment;
    field_->setEngine(std::make_unique<Match3Engine>());
    // A lent engine goes once the field has let go of its board.
    level_.reset();
    Match3Engine& engine = *field_->engine;
    if (recorder) {
        // Assigning destroys the previous tee, to which only the previous engine reported; that
        // engine has been replaced above.
        tee_ = std::make_unique<Tee>(*recorder, *field_);
        engine.setListener(tee_.get());
    }
    engine.setConstants(game->constants);
    // Comes after the listener is set, so that the recorder also hears what the engine reports
    // while it initialises.
    engine.initializeFromLevel(*game->instance, preset ? *preset : EnginePresetRegistry::Default(),
                               &game->environment);
    field_->loadFromEngine();
    // The previous game's data goes after its engine.
    game_ = std::move(game);
}

bool FieldHarness::submitBestMove() {
    Match3Engine& board = engine();
    if (!finder_)
        finder_ = std::make_unique<BestMoveFinder>();
    // The search draws from a generator of its own, set from the engine's, rather than from the
    // engine's generator itself.
    finderRng_.scrambleFrom(board.rng().rng());
    finder_->start(board.field(), finderRng_, board.hint().suggestion);
    finder_->finish();
    EngineMove* move = finder_->getBestMove();
    // A missing move ends the test at its first part, and a move is submitted only if the
    // processor would accept it. The answer is worked out before the finder starts again, as the
    // move belongs to the finder and is given back then.
    const bool submitted = move && board.moveProcessor().willAcceptMove(*move) &&
                           board.moveProcessor().submitMove(*move).valid;
    // The finder's moves go back to their pools.
    finder_->start(board.field(), finderRng_, board.hint().suggestion);
    return submitted;
}

std::vector<std::string> FieldHarness::StringsOf(kestrel::LuaState& lua) {
    std::vector<std::string> strings;
    // The list's absolute index, which stays right while keys and values are pushed above it; a
    // relative index would shift.
    const int top = lua.getTop();
    for (int64_t i = 1;; ++i) {
        lua.pushNumber(static_cast<double>(i));
        lua.getTable(top);
        if (lua.isNil(-1))
            break;
        // A value without a text becomes an empty line, so the later lines keep their places. For
        // {"a", "b"} the loop reads 1 and 2 and stops at the nil of 3, which setTop then removes.
        strings.push_back(lua.toString(-1).value_or(""));
        lua.pop();
    }
    lua.setTop(top);
    return strings;
}

std::vector<std::string> FieldHarness::takeEffectCalls() {
    return takeGlobalList("FieldEffectCalls");
}

std::vector<std::string> FieldHarness::takeRecordedEffects() {
    return takeGlobalList("calls");
}

std::vector<std::string> FieldHarness::takeGlobalList(const char* name) {
    std::vector<std::string> lines;
    kestrel::LuaState& lua = *resources().lua;
    const int top = lua.getTop();
    lua.getGlobal(name);
    if (lua.isTable(-1))
        lines = StringsOf(lua);
    lua.setTop(top);
    // The global gets a new table even if it held none. A recording module therefore has to look
    // the name up at each call; one that kept the old table in a local would go on writing where
    // no one reads.
    lua.createTable();
    lua.setGlobal(name);
    return lines;
}

std::vector<std::string> FieldHarness::takeCalls() {
    std::vector<std::string> calls;
    const std::shared_ptr<kestrel::LuaReference>& table = field_->gameCallback.getLuaReference();
    if (!table)
        return calls;
    kestrel::LuaState& lua = table->getLua();
    const int top = lua.getTop();
    table->push(lua);
    lua.getField(-1, "calls");
    // A test's own callback table may have no such list; the answer is then empty and the table is
    // left as it is.
    if (lua.isTable(-1)) {
        calls = StringsOf(lua);
        // The stack is cut back and the callback table pushed again, so that after createTable it
        // lies at -2 for setField. The recording functions read t.calls at every call, so they
        // write to the new list from then on.
        lua.setTop(top);
        table->push(lua);
        lua.createTable();
        lua.setField(-2, "calls");
    }
    lua.setTop(top);
    return calls;
}

std::vector<std::string> FieldHarness::takeQuestTypes() {
    std::vector<std::string> types;
    // The prefix "quest_raise(" has 12 characters, so the type runs from position 12 to the first
    // comma: "quest_raise(chip,3)" has its comma at 16 and gives the 4 characters "chip".
    for (const std::string& call : takeCalls())
        if (call.rfind("quest_raise(", 0) == 0)
            types.push_back(call.substr(12, call.find(',') - 12));
    return types;
}

void FieldHarness::showCorner(Match3Engine& engine, int32_t rows, int32_t columns,
                              bool interactive) {
    // The engine is only lent and stays the caller's. engine() does not return it, as it is
    // neither owned by the field nor kept in level_; use the reference passed here.
    field().engine = &engine;
    field().reset();
    field().setInteractive(interactive);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            field().cells().loadCell(r, c);
    field().update(0);
    takeRecordedEffects();
    takeCalls();
}

// Keys are sorted because pairs has no fixed order, which would make the lines differ between
// runs. The count from select("#", ...) includes nil arguments, and the extra parentheses around
// select(i, ...) keep just one value. So play_sound("pop", nil, 0.5) is noted as
// "play_sound(pop,nil,0.5)". An empty table becomes "{}".
const char* FieldHarness::RecordingCallbacks = R"lua(
local t = { calls = {} }
local function text(v)
    if type(v) == "number" then return string.format("%g", v) end
    if type(v) ~= "table" then return tostring(v) end
    if #v > 0 then
        local parts = {}
        for i = 1, #v do parts[#parts + 1] = text(v[i]) end
        return "{" .. table.concat(parts, ",") .. "}"
    end
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = tostring(k) end
    table.sort(keys)
    local parts = {}
    for _, k in ipairs(keys) do parts[#parts + 1] = k .. "=" .. text(v[k]) end
    return "{" .. table.concat(parts, ",") .. "}"
end
for _, key in ipairs({"finish", "global_effect", "submit_timings", "get_tutorial_hint",
                      "record_swap_tutorial", "play_sound", "on_nonblocking_move",
                      "quest_raise", "quest_start_turn", "quest_commit_turn",
                      "quest_undo_turn"}) do
    t[key] = function(...)
        local parts = {}
        for i = 1, select("#", ...) do parts[#parts + 1] = text((select(i, ...))) end
        local calls = t.calls
        calls[#calls + 1] = key .. "(" .. table.concat(parts, ",") .. ")"
    end
end
return t
)lua";

void FieldHarness::Observer::onTurnBegins(GameField&, int32_t turn) {
    lines.push_back("turn_begins " + std::to_string(turn));
}
void FieldHarness::Observer::onTurnEnds(GameField&, int32_t turn) {
    lines.push_back("turn_ends " + std::to_string(turn));
}
void FieldHarness::Observer::onTurnProcessingEnds(GameField&) {
    lines.push_back("processing_ends");
}
void FieldHarness::Observer::onGameEnded(GameField&) {
    lines.push_back("game_ended");
}
void FieldHarness::Observer::onMovesChanged(GameField&, int32_t movesLeft) {
    lines.push_back("moves " + std::to_string(movesLeft));
}
void FieldHarness::Observer::onShowTutorialDialog(GameField&, std::string_view symbol,
                                                  std::string_view text) {
    // The views are copied into the line, which is kept after the call has returned.
    lines.push_back("tutorial_dialog " + std::string(symbol) + " " + std::string(text));
}
void FieldHarness::Observer::onShowBuyMovesDialog(GameField&, Bought b, Canceled c) {
    lines.push_back("buy_moves_dialog");
    // A later dialog replaces this pair, so a test that wants to answer the first one must do so
    // before the next is shown.
    bought = std::move(b);
    canceled = std::move(c);
}
void FieldHarness::Observer::onReloaded(GameField&) {
    lines.push_back("reloaded");
}

// The two sources exclude each other: play drops level_ after giving the field its own engine, and
// loadLevel clears the field's engine before it makes a new level_.
Match3Engine& FieldHarness::engine() {
    if (field_ && field_->engine.owned())
        return *field_->engine;
    if (!level_)
        throw std::logic_error("the field harness has no level loaded");
    return level_->engine();
}

// The zones belong to the current engine, so the pointers must not be used after another level or
// game is loaded. The order and any repeated names are kept.
std::vector<EngineZone*> FieldHarness::zones(const std::vector<std::string>& names) {
    std::vector<EngineZone*> out;
    for (const std::string& name : names) {
        EngineZone* zone = engine().zones().getZone(name);
        if (zone == nullptr)
            throw std::invalid_argument("the level has no zone \"" + name + "\"");
        out.push_back(zone);
    }
    return out;
}

void FieldHarness::step(double dt) {
    if (field_->state() != GameField::StateProcessing)
        field_->camera.update(dt);
    field_->update(dt);
}

void FieldHarness::run(double seconds, double dt) {
    double left = seconds;
    // The small tolerance keeps a rounding remainder from becoming an extra frame of almost no
    // length. run(0.05, 0.02) steps 0.02, 0.02 and about 0.01; zero seconds steps nothing. dt must
    // be above zero, or the time left would never shrink.
    while (left > 1e-9) {
        const double d = left < dt ? left : dt;
        step(d);
        left -= d;
    }
}

FieldHarness::Frame FieldHarness::frame() {
    // Brings the draw list up to date before it is read; without it the list could still show the
    // state before the last step.
    field_->viewContainer.prepare();
    Frame out;
    for (const ObjectView* view : field_->viewContainer.drawList()) {
        // The ground and liquid renderers belong to the field, not to its objects.
        if (view == nullptr || dynamic_cast<const TileRenderer*>(view) != nullptr ||
            dynamic_cast<const BorderTileRenderer*>(view) != nullptr ||
            dynamic_cast<const LiquidRenderer*>(view) != nullptr ||
            dynamic_cast<const LiquidBubbleRenderer*>(view) != nullptr)
            continue;
        DrawnView drawn;
        // Only the pointer to the view is kept, so it is good as long as the object lives. The
        // layer, matrix and alpha are copies, so frames taken at different steps can be compared.
        // Hidden views stay in the list, marked as not visible.
        drawn.view = view;
        drawn.layer = view->sortLayer();
        const kestrel::Matrix2D& m = view->matrix();
        const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        std::copy(values, values + 6, drawn.matrix);
        drawn.alpha = view->alpha();
        drawn.visible = view->visible();
        out.push_back(drawn);
    }
    return out;
}

kestrel::Bitmap FieldHarness::draw(double left, double top) {
    const double width = host_.stage().drawableWidth();
    const double height = host_.stage().drawableHeight();
    kestrel::RenderDevice& device = context_.render_device();
    kestrel::Render2D& render = scene().renderer();
    device.begin();
    device.clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
    if (!render.begin())
        throw std::runtime_error("the field harness's renderer did not begin a frame");
    // One world pixel covers one stage pixel: from (100, 50) on an 800 × 600 stage the picture
    // shows x 100 to 900 and y 50 to 650. Only the content node is drawn, so the field view's
    // prerender pass does not run here.
    render.setOrtho2D(left, top, left + width, top + height);
    field_->content().render(render);
    render.end();
    return device.present_for_screenshot();
}

void FieldHarness::renderView() {
    kestrel::RenderDevice& device = context_.render_device();
    device.begin();
    paintView();
    device.present();
}

// The caller has begun the device's frame and ends it; renderView and drawView differ only in how
// they do that.
void FieldHarness::paintView() {
    kestrel::Render2D& render = scene().renderer();
    if (!render.begin())
        throw std::runtime_error("the field harness's renderer did not begin a frame");
    render.setOrtho2D(0, 0, host_.stage().drawableWidth(), host_.stage().drawableHeight());
    field_->view->prerender(render);
    field_->view->prerenderDescendants(render);
    // Cleared after the prerender pass, so that nothing this pass leaves in the frame shows under
    // the view.
    context_.render_device().clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
    field_->view->render(render);
    render.end();
}

kestrel::Bitmap FieldHarness::drawView() {
    kestrel::RenderDevice& device = context_.render_device();
    device.begin();
    paintView();
    return device.present_for_screenshot();
}

void FieldHarness::tick() {
    host_.tick(16);
    // The cast is not checked at run time, so each kind of host that load puts in egl_ has to
    // derive from AnnouncingRenderHost. Headless harnesses have no egl_ and skip this.
    if (egl_)
        static_cast<kestrel::platform::AnnouncingRenderHost&>(*egl_).deliverDue();
    kestrel::luatest::Drain();
}

void FieldHarness::runStartScript() {
    bool done = false;
    std::string failure;
    kestrel::LuaRunScript::FromFile(
        *context_.mainLua(), *context_.virtualFileSystem(),
        kestrel::Path::FromString("/scripts/startup.lua"), [&](kestrel::LuaState&) { done = true; },
        [&](const std::string& what, const kestrel::Value&) {
            // Only noted here and raised after the loop, so that no exception passes through the
            // script loader. Setting done as well ends the waiting at once.
            failure = what;
            done = true;
        });
    // The bound turns a script that never reports back into an error instead of a hang. done is
    // tested before each tick, so a script that ends at once costs none.
    for (int i = 0; i < 300 && !done; ++i)
        tick();
    if (!done)
        throw std::runtime_error("the start script did not end");
    if (!failure.empty())
        throw std::runtime_error("the start script failed: " + failure);
}

void FieldHarness::loadOwn() {
    kestrel::ResourceBundle::parse(
        kestrel::ResourceBundleContext{context_.render_device(), *context_.virtualFileSystem(),
                                       *context_.resourceRegistry(), *context_.tags(),
                                       *context_.display(), *context_.textureManager(),
                                       *context_.imageManager(), *context_.audio()},
        own_->bundle);
    // No start script runs for a test's own files, so the modules are registered directly. If
    // effectsSource is set too, load puts that text under the same name afterwards.
    put("fx.effects", "@fx/effects.lua", own_->effects);
    put("game.config.gamerender", "@game/config/gamerender.lua",
        own_->tunables.empty() ? ReadText(TunablesFile) : own_->tunables);
}

void FieldHarness::put(const char* module, const char* chunk, const std::string& source) {
    // Lua takes a chunk name beginning with "@" as a file name, so errors in these sources are
    // reported as "fx/effects.lua" with the line.
    context_.scriptRegistry()->put(module, chunk,
                                   std::vector<uint8_t>(source.begin(), source.end()));
}

}  // namespace match3::testsupport
