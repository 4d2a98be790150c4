/*
 * Gives Lua scripts the level editor: its context, the changes to the edited level, the canvases
 * and the test runs. load registers the types and returns the module's functions; the first
 * GetContext makes the one Context, and scripts reach it through weak handles. Changes travel back
 * through Bridge, which turns the context's listener and view calls into named events that deliver
 * hands to the observing functions. A canvas can be made once the context exists. reset lets go of
 * tests, canvases, observers and context, in that order.
 */
#include "match3/editor/lua/LuaEditorModule.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "app/Device.h"
#include "app/Platform.h"
#include "async/Async.h"
#include "config/DeveloperData.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/LuaReference.h"
#include "lua/LuaResumer.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/editor/EditorScriptFile.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/tool/ToolDescriptor.h"
#include "match3/editor/context/Context.h"
#include "match3/editor/fs/EditorFileSystems.h"
#include "match3/editor/lua/TextInteger.h"
#include "match3/editor/test/SteppedTestRun.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTag.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/lua/LuaLevelValues.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {

using kestrel::LevelPart;
using kestrel::LevelValue;
using kestrel::LuaFunction;
using kestrel::LuaState;
using kestrel::Record;
using kestrel::luamodule::TextArg;
using kestrel::luamodule::ToInt32;
namespace lualevel = kestrel::lualevel;

// Named, not anonymous: the unity batches put this file beside other modules' helpers.
namespace editor_lua {

// The scripts' handle on the context: it reads as nil once the module dropped the context.
class ContextHandle : public kestrel::LuaBorrowed {
public:
    // The pointer is weak, so a handle that a script keeps does not hold the context past reset().
    explicit ContextHandle(std::weak_ptr<Context> context) : context(std::move(context)) {}
    bool alive() const override { return !context.expired(); }
    std::string className() const override { return LuaEditorModule::ContextType; }
    std::weak_ptr<Context> context;
};

// A script file of the document's gathered list, readable while it is still in that list.
class ScriptFileHandle : public kestrel::LuaBorrowed {
public:
    // The file is a plain pointer into the context's gathered list. alive() compares its address
    // with the current list and does not read through it, so the test also works after the file is
    // gone.
    ScriptFileHandle(std::weak_ptr<Context> context, EditorScriptFile* file)
        : context(std::move(context)), file(file) {}
    bool alive() const override {
        const std::shared_ptr<Context> c = context.lock();
        if (!c)
            return false;
        const auto& files = c->getScript().files();
        return std::find(files.begin(), files.end(), file) != files.end();
    }
    std::string className() const override { return LuaEditorModule::ScriptFileType; }
    std::weak_ptr<Context> context;
    EditorScriptFile* file;
};

// A level the scripts own (a compiled copy, a play test's instance): the handle keeps it.
template <class T>
class HeldPart : public LevelPart<T> {
public:
    // The base is built before held_, so it still reads the shared pointer before it is moved
    // from. The base gets only a weak owner, and held_ is what keeps the object. No reachability
    // test is passed, because the object is not part of something larger that could drop it.
    HeldPart(std::shared_ptr<T> held, const char* className)
        : LevelPart<T>(std::weak_ptr<void>(held), nullptr, held.get(), className),
          held_(std::move(held)) {}

private:
    std::shared_ptr<T> held_;
};

// A colour weight copy held by an apply function: one reference while the function lives.
struct HeldWeight {
    // Adds a reference of its own, which the destructor gives back. Copying is deleted because two
    // holders would give back the same reference twice.
    explicit HeldWeight(CellColorWeight* w) : weight(w) { weight->addRef(); }
    ~HeldWeight() { weight->removeRef(); }
    HeldWeight(const HeldWeight&) = delete;
    HeldWeight& operator=(const HeldWeight&) = delete;
    CellColorWeight* weight;
};

// A chip data copy owned by its apply function; every apply hands the cell a copy of it.
struct HeldChipData {
    explicit HeldChipData(ChipDataContainer* d) : data(d) {}
    // The container is given up through dispose(). Copying is deleted so that this happens once
    // for each container.
    ~HeldChipData() { data->dispose(); }
    HeldChipData(const HeldChipData&) = delete;
    HeldChipData& operator=(const HeldChipData&) = delete;
    ChipDataContainer* data;
};

// One game's record as the progress function gets it.
class TestRunResultObject : public kestrel::Object {
public:
    // Keeps its own copy of the record, so a script may hold on to the object after the progress
    // call has returned.
    explicit TestRunResultObject(TestRunResult result) : result(std::move(result)) {}
    std::string className() const override { return LuaEditorModule::TestRunResultType; }
    TestRunResult result;
};

// A tool table entry; the handle keeps the canvas (and so its table) alive.
class ToolHandle : public kestrel::Object {
public:
    // descriptor points at an entry of the canvas's tool table, so besides the canvas being held,
    // the table's entries must not move while a handle exists.
    ToolHandle(kestrel::DisplayRef<CanvasWidget> canvas, const ToolDescriptor* descriptor)
        : canvas(std::move(canvas)), descriptor(descriptor) {}
    std::string className() const override { return LuaEditorModule::ToolDescriptorType; }
    kestrel::DisplayRef<CanvasWidget> canvas;
    const ToolDescriptor* descriptor;
};

// Whether the progress function's first result lets the test go on: nil, false, 0 (or
// not-a-number) and the empty text stop it, as a failed call (which gives nil) does.
bool GoesOn(const kestrel::Value& answer) {
    if (answer.isNullish())
        return false;
    if (answer.isBool())
        return answer.asBool();
    // Not-a-number compares unequal to 0, so without its own test it would count as an answer to
    // go on.
    if (answer.isNumber())
        return answer.asNumber() != 0 && !std::isnan(answer.asNumber());
    if (answer.isString())
        return !answer.asString().empty();
    // Any other kind of value, such as a table, lets the test go on.
    return true;
}

// An https address with a host.
bool IsHttps(const std::string& address) {
    constexpr std::string_view Scheme = "https://";
    if (address.size() <= Scheme.size() || address[Scheme.size()] == '/')
        return false;
    for (size_t i = 0; i < Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != Scheme[i])
            return false;
    return true;
}

kestrel::LuaFunctionPtr Fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

bool SamePart(const std::weak_ptr<void>& a, const std::shared_ptr<Level>& b) {
    // Two pointers share an owner when neither orders before the other. This compares ownership
    // and not addresses, and it still gives an answer for an expired pointer, which lock() would
    // turn into null.
    return !a.owner_before(b) && !std::weak_ptr<void>(b).owner_before(a);
}

// Looks in the field's set first and then in the set of each wave. Only addresses are compared, so
// the padlock may already have been deleted when this is asked.
bool PadlockInLevel(const Level& level, const Padlock* padlock) {
    const auto in = [padlock](const PadlockSet& set) {
        return std::find(set.padlocks.begin(), set.padlocks.end(), padlock) != set.padlocks.end();
    };
    if (in(level.field.padlocks))
        return true;
    return std::any_of(level.getWaves().begin(), level.getWaves().end(),
                       [&](const Wave* w) { return in(w->padlocks); });
}

// Compares addresses only, as PadlockInLevel does. The level's default weights are not looked for
// here; pushArg picks them out before it uses this test.
bool GeneratorInLevel(const Level& level, const Generator* generator) {
    const GeneratorSet& set = level.field.generators;
    for (size_t i = 0; i < set.count(); ++i)
        if (set.at(i) == generator)
            return true;
    return false;
}

}  // namespace editor_lua

using editor_lua::Fn;

// The context's listener and view: each call becomes an event for the observers.
class LuaEditorModule::Bridge : public IContextListener, public IContextView {
public:
    // Holds a plain reference, so the module must outlive the bridge's use.
    explicit Bridge(LuaEditorModule& module) : module_(module) {}

    // The level passed in is not used: the Lua handle is made from the document's shared pointer,
    // which a plain reference cannot supply. The number a push function returns is the count of
    // values it pushed, here 2, and deliver passes it on to the call.
    void onLevelReload(Level&, bool fromPreviousState) override {
        module_.deliver("reload", [this, fromPreviousState](LuaState& l, const auto&) {
            kestrel::LuaLevelModule::PushLevel(l, module_.context_->document().workingLevel());
            l.pushBoolean(fromPreviousState);
            return 2;
        });
    }
    // args is captured by reference, which is enough because deliver runs the push function before
    // it returns. The function runs once for each valid observer, so each of them gets handles of
    // its own.
    void onChanged(const std::string& type, const ChangeArgs& args) override {
        module_.deliver(type, [this, &args](LuaState& l, const std::weak_ptr<bool>& delivery) {
            for (const ChangeArg& a : args)
                module_.pushArg(l, a, delivery);
            return static_cast<int>(args.size());
        });
    }
    void onContextError(const std::string& operation, const std::string& what,
                        const std::string& why) override {
        module_.deliver("error", [&](LuaState& l, const auto&) {
            l.pushString(operation);
            l.pushString(what);
            l.pushString(why);
            return 3;
        });
    }
    // The generator is pushed itself and not as a copy, so no apply function goes with it, unlike
    // in the colour weight and snail data events.
    void onStartEditGenerator(Generator& generator) override {
        module_.deliver("startEditGenerator", [this, &generator](LuaState& l, const auto&) {
            kestrel::LuaLevelModule::PushGenerator(l, module_.context_->document().workingLevel(),
                                                   &generator);
            return 1;
        });
    }
    // The observer edits a copy and gets a function that applies it, so the cell stays as it is
    // until that function is called. The call may come much later, so the function keeps the
    // cell's row, column and wave and looks the cell up again instead of holding the Cell
    // reference.
    void onStartEditColorWeight(CellColorWeight* weights, int32_t row, int32_t column, Cell&,
                                int32_t wave) override {
        // A cell without weights starts from a newly made record, so there is something to edit in
        // either case. The copy is made once, outside the push function, so all observers of this
        // event share it.
        auto copy = std::make_shared<editor_lua::HeldWeight>(weights ? weights->clone()
                                                                     : CellColorWeight::Make());
        // Weak, so that an apply function kept by a script does not hold the context after a
        // reset.
        std::weak_ptr<Context> context = module_.context_;
        module_.deliver("startEditColorWeight",
                        [copy, context, row, column, wave](LuaState& l, const auto&) {
                            kestrel::LuaLevelModule::PushCellColorWeight(l, copy->weight);
                            l.pushCFunction([copy, context, row, column, wave](LuaState& fl) {
                                std::shared_ptr<Context> c = context.lock();
                                // A context that is gone and a cell that is no longer found both
                                // leave a null here, and so give the same error.
                                Cell* cell = c ? c->findCell(row, column, wave) : nullptr;
                                if (!cell)
                                    fl.error("the cell at (" + std::to_string(row) + ", " +
                                             std::to_string(column) + ") is gone");
                                // The weights are written to the cell directly and not through one
                                // of the context's edit methods, so markDirty has to follow for
                                // the document to count as changed.
                                cell->setColorWeight(copy->weight);
                                c->markDirty();
                                return 0;
                            });
                            return 2;
                        });
    }
    // Works as onStartEditColorWeight does, with a copy, a later lookup by coordinates and an
    // apply function, but the result goes in through the context's editChipData.
    void onStartEditSnailData(ChipDataContainer& data, int32_t row, int32_t column, Cell&,
                              int32_t wave) override {
        auto copy = std::make_shared<editor_lua::HeldChipData>(data.clone());
        std::weak_ptr<Context> context = module_.context_;
        module_.deliver("startEditSnailData",
                        [copy, context, row, column, wave](LuaState& l, const auto&) {
                            // The pushed handle refers to the copy weakly. After the event the
                            // apply function is what keeps the copy, so a script that drops the
                            // function loses the data behind its handle too.
                            std::weak_ptr<editor_lua::HeldChipData> held = copy;
                            kestrel::LuaLevelModule::PushChipData(l, held, nullptr, copy->data);
                            l.pushCFunction([copy, context, row, column, wave](LuaState& fl) {
                                std::shared_ptr<Context> c = context.lock();
                                Cell* cell = c ? c->findCell(row, column, wave) : nullptr;
                                if (!cell)
                                    fl.error("the cell at (" + std::to_string(row) + ", " +
                                             std::to_string(column) + ") is gone");
                                // The cell gets a fresh clone, since the held copy is disposed
                                // together with the apply function. The script can also go on
                                // editing its copy and apply it again without sharing data with
                                // the cell.
                                c->editChipData(row, column, *cell, copy->data->clone());
                                return 0;
                            });
                            return 2;
                        });
    }

    void promptOk(const std::string& title, const std::string& message) override {
        module_.deliver("prompt.ok", [&](LuaState& l, const auto&) {
            l.pushString(title);
            l.pushString(message);
            return 2;
        });
    }
    // Returns without waiting for an answer. The last value pushed is a function through which the
    // script answers, perhaps long after this call, so answer is captured by value.
    void promptYesNo(const std::string& title, const std::string& message, const std::string& yes,
                     const std::string& no, Answer answer) override {
        module_.deliver("prompt.yesno", [&](LuaState& l, const auto&) {
            l.pushString(title);
            l.pushString(message);
            l.pushString(yes);
            l.pushString(no);
            l.pushCFunction([answer](LuaState& fl) {
                // A call with nil or no argument answers with an empty text.
                answer(fl.isNil(1) ? std::string() : TextArg(fl, 1));
                return 0;
            });
            return 5;
        });
    }

private:
    LuaEditorModule& module_;
};

// The bridge is made while the module is still under construction, which works because its
// constructor only stores the reference.
LuaEditorModule::LuaEditorModule(EditorHost host)
    : host_(std::move(host)), bridge_(std::make_shared<Bridge>(*this)) {}

LuaEditorModule::~LuaEditorModule() {
    // After an earlier reset() this finds empty lists and no context, and does nothing more.
    reset();
}

// A play test and the constants its runner reads, which outlive the runner.
struct LuaEditorModule::RunningTest {
    // Must stay declared before run: members are destroyed in reverse order, so this holder lets
    // go of the run first and of the constants after it.
    std::shared_ptr<const EngineConstants> constants;
    std::shared_ptr<SteppedTestRun> run;
};

// Can be called again at any time, and the module stays usable: the next getContext() makes a new
// context. The order of the steps matters, since canvases and tests may still refer to what is
// released after them.
void LuaEditorModule::reset() {
    // Nothing of a test settles after this; its coroutine stays suspended.
    for (const std::shared_ptr<RunningTest>& test : tests_)
        test->run->cancel();
    // A reset may come from a test's own progress call: the runs are let go on the queue's
    // next turn, not in the middle of their step.
    if (!tests_.empty())
        kestrel::Async::Instance().register_once([held = std::move(tests_)] {});
    // A vector that was moved from is valid but not certain to be empty, so it is cleared
    // explicitly.
    tests_.clear();
    // The canvases refer to the context: they leave it before it goes.
    std::vector<kestrel::DisplayRef<CanvasWidget>> canvases = std::move(canvases_);
    // The loop below walks the local list, so a change to canvases_ during a disposal cannot
    // disturb it.
    canvases_.clear();
    for (const kestrel::DisplayRef<CanvasWidget>& canvas : canvases)
        if (!canvas->disposed())
            canvas->dispose();
    // Canvases that nobody else holds are destroyed here, while the context they refer to still
    // exists.
    canvases.clear();
    // The context goes first: it may still tell its listener while it writes its record.
    std::shared_ptr<Context> context = std::move(context_);
    // With no observers left, deliver returns before it runs a push function. That is needed
    // because some push functions read context_, which is already null while the old context is
    // being destroyed.
    observers_.clear();
    context.reset();
}

// Makes the context on first use and returns the same one until reset(). The file system is chosen
// here too, so it lasts as long as the context does.
Context& LuaEditorModule::getContext() {
    if (!context_) {
        // The host is asked for its dialog now, and that answer is kept by the file system;
        // without a dialog function it gets null.
        kestrel::platform::IFileOpenDialog* dialog = host_.dialog ? host_.dialog() : nullptr;
        Context::Settings settings{Document::Settings::FromDeveloperData(), host_.help};
        context_ = std::make_shared<Context>(
            EditorFileSystems::Make(kestrel::Platform::Current(), dialog), std::move(settings));
        // One bridge serves in both roles: as the listener it hears of changes, and as the view it
        // is asked for prompts and for the editing of weights and chip data.
        context_->addListener(bridge_);
        context_->view = bridge_.get();
    }
    return *context_;
}

void LuaEditorModule::pushContext(LuaState& lua) {
    // The returned reference is not needed. The call makes sure that context_ is filled before the
    // handle takes its weak pointer from it.
    getContext();
    lua.pushObject(std::make_shared<editor_lua::ContextHandle>(context_));
}

// Calls the functions observing the name, in the order they were added. For each one, push puts
// the arguments on that observer's Lua stack and returns how many there are. Errors are logged and
// end here, so the editor operation that caused the event goes on.
void LuaEditorModule::deliver(const std::string& name, const PushArgs& push) {
    const auto found = observers_.find(name);
    // With no observers, or before load has set lua_, push is not run at all.
    if (found == observers_.end() || found->second.empty() || !lua_)
        return;
    // A copy: observers added meanwhile see the next event, and a reset in between leaves the
    // walk valid.
    const std::vector<Observer> entries = found->second;
    // Parts the event took out of the level stay readable while it is delivered.
    auto delivery = std::make_shared<bool>(true);
    for (const Observer& observer : entries) {
        // An invalid reference is passed over but stays in the list.
        if (!observer->isValid())
            continue;
        LuaState& lua = observer->getLua();
        const int top = lua.getTop();
        observer->push(lua);
        // The description is taken before the call, which removes the function from the stack;
        // afterwards there would be nothing left to name in the log.
        const std::string function = lua.dumps(-1);
        try {
            const int count = push(lua, delivery);
            // The function lies below its arguments, which is the order a Lua call needs. Results
            // are dropped.
            lua.call(count, 0);
        } catch (const kestrel::LuaError& e) {
            // Handlers are tried in order, so the Lua error comes before the general one and its
            // own text can be logged. The loop then goes on with the next observer.
            kestrel::Log.error(Context::Sender, "Error while invoking observer " + function + ": " +
                                                    e.getWhat() + "\n" + e.what());
        } catch (const std::exception& e) {
            kestrel::Log.error(Context::Sender, "Error while invoking observer " + function +
                                                    ": lua_run\n" + e.what());
        }
        // An error can leave the function or some arguments behind, so the stack is cut back to
        // its height before this observer.
        lua.setTop(top);
    }
}

// Pushes exactly one Lua value for one change argument, nil included, so the size of an event's
// argument list is also its argument count. A level part becomes a handle with the working level
// as its weak owner and, where the part can be removed, a test of whether the level still holds
// it.
void LuaEditorModule::pushArg(LuaState& lua, const ChangeArg& arg,
                              const std::weak_ptr<bool>& delivery) {
    const std::shared_ptr<Level>& level = context_->document().workingLevel();
    Level* owner = level.get();
    const auto part = [&](auto* p, const char* className, std::function<bool()> reached) {
        using T = std::remove_pointer_t<decltype(p)>;
        std::function<bool()> reach;
        // The part counts as reachable while the event is being delivered or as long as the level
        // still holds it. deliver owns the marker, which expires when deliver returns: a wave that
        // was just removed can be read inside the observer, but not through a handle kept for
        // later.
        if (reached)
            reach = [delivery, reached] { return !delivery.expired() || reached(); };
        lua.pushObject(
            std::make_shared<LevelPart<T>>(std::weak_ptr<void>(level), reach, p, className));
    };
    // Has one overload for each kind of argument. A new pointer kind needs its own: pointers
    // convert to bool, so without a matching overload it could still compile and reach the scripts
    // as true or false.
    struct Push {
        LuaState& lua;
        Level* owner;
        const decltype(part)& makePart;
        void operator()(std::monostate) const { lua.pushNil(); }
        void operator()(bool b) const { lua.pushBoolean(b); }
        void operator()(int32_t n) const { lua.pushNumber(n); }
        void operator()(const std::string& s) const { lua.pushString(s); }
        // The info and the colours belong to the level for its whole life, so they get no test of
        // their own.
        void operator()(LevelInfo* info) const { makePart(info, lualevel::InfoType, nullptr); }
        void operator()(LevelColors* c) const { makePart(c, lualevel::ColorsType, nullptr); }
        // A mode is not owned by the level, so it goes out as a plain value without an owner or a
        // reachability test.
        void operator()(const LevelMode* mode) const {
            if (!mode) {
                lua.pushNil();
                return;
            }
            lua.pushObject(
                std::make_shared<LevelValue<const LevelMode*>>(mode, lualevel::ModeType));
        }
        void operator()(SpecialGenerator* g) const {
            // The type is read now, while g certainly exists. The later test looks up the level's
            // generator of that type and compares addresses, without reading through g.
            const SpecialGeneratorType* type = &g->type();
            Level* l = owner;
            makePart(g, lualevel::SpecialType,
                     [l, g, type] { return l->findSpecialGenerator(*type) == g; });
        }
        void operator()(Wave* w) const {
            Level* l = owner;
            makePart(w, lualevel::WaveType, [l, w] { return l->getWaveIndex(w) >= 0; });
        }
        void operator()(Zone* z) const {
            Level* l = owner;
            makePart(z, lualevel::ZoneType, [l, z] {
                return std::find(l->zones().begin(), l->zones().end(), z) != l->zones().end();
            });
        }
        void operator()(CellTag* t) const {
            Level* l = owner;
            makePart(t, lualevel::TagType, [l, t] {
                const auto& tags = l->tags.getTags();
                return std::find(tags.begin(), tags.end(), t) != tags.end();
            });
        }
        void operator()(Padlock* p) const {
            Level* l = owner;
            makePart(p, lualevel::PadlockType,
                     [l, p] { return editor_lua::PadlockInLevel(*l, p); });
        }
        // The default weights are told apart by their address. A null pointer does not match it,
        // stays null through the cast, and comes out as nil from the Generator overload.
        void operator()(GeneratorWeights* w) const {
            if (w == &owner->info.colors().default_generator()) {
                makePart(w, lualevel::WeightsType, nullptr);
                return;
            }
            // Every other weights record the editor hands on is a generator of the field.
            (*this)(static_cast<Generator*>(w));
        }
        void operator()(Generator* g) const {
            if (!g) {
                lua.pushNil();
                return;
            }
            Level* l = owner;
            makePart(g, lualevel::GeneratorType,
                     [l, g] { return editor_lua::GeneratorInLevel(*l, g); });
        }
        void operator()(ChipData* d) const {
            // Chip data that is not a container, or is null, gives a null here and reaches the
            // script as nil.
            auto* container = dynamic_cast<ChipDataContainer*>(d);
            if (!container) {
                lua.pushNil();
                return;
            }
            // This test always fails, so the handle rests on the delivery marker alone: the data
            // can be read inside the observer and not afterwards.
            makePart(container, "match3::ChipDataContainer", [] { return false; });
        }
        // Cells have no Lua type: an observer of "chip.data_edit" gets nil in their place.
        void operator()(Cell*) const { lua.pushNil(); }
    };
    std::visit(Push{lua, owner, part}, arg);
}

namespace editor_lua {

// Checks that stack index 1 is a context handle whose context still exists, and raises the
// invalid-self error otherwise. The result is a shared pointer, so the context outlasts the
// current call even when that call resets the module.
std::shared_ptr<Context> SelfContext(LuaState& lua) {
    auto handle = std::dynamic_pointer_cast<ContextHandle>(lua.toUserdataObject(1));
    std::shared_ptr<Context> context = handle ? handle->context.lock() : nullptr;
    if (!context)
        lua.errorInvalidSelf("Context");
    return context;
}

// Anything that is not a number counts as 0. Methods that turn a script's index into one from 0
// therefore pass on -1 when the argument is missing.
int32_t IntArg(LuaState& lua, int idx) {
    return lua.isNumber(idx) ? ToInt32(lua.toNumber(idx)) : 0;
}

double RealArg(LuaState& lua, int idx) {
    return lua.isNumber(idx) ? lua.toNumber(idx) : 0.0;
}

// A part of the working level: nil (or a part that left the level) gives none; another type
// raises the binding's type error, a part of another level "expected a <what> of the edited
// level".
template <class T>
T* PartArg(LuaState& lua, int idx, Context& context, const char* className, const char* what) {
    auto part = lua.toUserdataObjectAs<LevelPart<T>>(idx, className);
    if (!part)
        return nullptr;
    // The owner is compared before the part is used. A part of a compiled copy has the right Lua
    // type too, but the context's events and dirty state concern the working level only.
    if (!SamePart(part->owner(), context.document().workingLevel()))
        lua.error(std::string("expected a ") + what + " of the edited level");
    return part->get();
}

// For methods that cannot do without a part: a null from PartArg ends in the same error as a part
// of another level.
template <class T>
T& RequiredPartArg(LuaState& lua, int idx, Context& context, const char* className,
                   const char* what) {
    T* part = PartArg<T>(lua, idx, context, className, what);
    if (!part)
        lua.error(std::string("expected a ") + what + " of the edited level");
    return *part;
}

// A generator or the level's default weights.
GeneratorWeights& WeightsArg(LuaState& lua, int idx, Context& context) {
    std::shared_ptr<kestrel::Object> o = lua.toUserdataObject(idx);
    std::weak_ptr<void> owner;
    GeneratorWeights* weights = nullptr;
    // Generators and the default weights have different handle types, and a handle to the one does
    // not cast to the other although Generator derives from GeneratorWeights. Both are therefore
    // tried before the type error is raised.
    if (auto g = std::dynamic_pointer_cast<LevelPart<Generator>>(o)) {
        owner = g->owner();
        weights = g->get();
    } else if (auto w = std::dynamic_pointer_cast<LevelPart<GeneratorWeights>>(o)) {
        owner = w->owner();
        weights = w->get();
    } else {
        lua.error(std::string("expected value of type ") + lualevel::WeightsType + " but got " +
                  lua.getExtendedTypeName(idx));
    }
    if (!SamePart(owner, context.document().workingLevel()))
        lua.error("expected a generator of the edited level");
    return *weights;
}

// Modes and special generator types are values outside the level, so no owner is compared. Unlike
// PartArg, this refuses nil.
template <class T>
const T* ValueArg(LuaState& lua, int idx, const char* className, const char* what) {
    auto value = lua.toUserdataObjectAs<LevelValue<const T*>>(idx, className);
    if (!value)
        lua.error(std::string("expected ") + what);
    return value->value;
}

// A wave selects its own padlocks, and nil selects those of the field.
PadlockSet& PadlockSetArg(LuaState& lua, int idx, Context& context) {
    Wave* wave = PartArg<Wave>(lua, idx, context, lualevel::WaveType, "wave");
    return wave ? wave->padlocks : context.currentLevel()->field.padlocks;
}

// A context method: the context checked as self, no results unless the body pushes them.
using Method = std::function<int(LuaState&, Context&)>;

// Wraps a method body as a Lua function. self is checked before the body runs, and the shared
// pointer held here keeps the context until the body has returned. The body returns its number of
// results.
kestrel::Value M(Method body) {
    return kestrel::Value(Fn([body = std::move(body)](LuaState& l) {
        std::shared_ptr<Context> context = SelfContext(l);
        try {
            return body(l, *context);
        } catch (const kestrel::LuaError&) {
            throw;
        } catch (const std::exception& e) {
            // The scripts get the message itself, as the context or the level model wrote it.
            l.error(e.what());
        }
    }));
}

}  // namespace editor_lua

// Registers the script file and context types. In the methods the handle itself is stack index 1,
// so a script's first argument is index 2. Most entries read their arguments and call one context
// method; those that need the module itself are made with Fn and check self on their own where
// they use it.
void LuaEditorModule::registerTypes(kestrel::LuaContext& lua) {
    using editor_lua::IntArg;
    using editor_lua::M;
    using editor_lua::PartArg;
    using editor_lua::RealArg;
    using editor_lua::RequiredPartArg;
    using editor_lua::ValueArg;
    using editor_lua::WeightsArg;
    using L = LuaState;
    using C = Context;
    const auto file = [](L& l) {
        auto handle =
            std::dynamic_pointer_cast<editor_lua::ScriptFileHandle>(l.toUserdataObject(1));
        if (!handle)
            l.errorInvalidSelf("EditorScriptFile");
        return handle->file;
    };
    lua.registerTypeMetatable(
        ScriptFileType,
        Record{{"getName", kestrel::Value(Fn([file](L& l) {
                    l.pushString(file(l)->name);
                    return 1;
                }))},
               {"getType", kestrel::Value(Fn([file](L& l) {
                    const int32_t type = file(l)->type;
                    // Only the values 1 and 2 have names of their own; any other type reads as
                    // "missing".
                    l.pushString(type == 1 ? "local" : type == 2 ? "global" : "missing");
                    return 1;
                }))}});

    const auto special = [](L& l) {
        return ValueArg<SpecialGeneratorType>(l, 2, lualevel::SpecialTypeType,
                                              "a special generator type");
    };
    const auto text = [](L& l, int i) { return TextArg(l, i); };
    Record methods{
        // Document and files.
        {"loadDefault", M([](L&, C& c) {
             c.loadLastLevel();
             return 0;
         })},
        {"loadEmpty", M([](L& l, C& c) {
             c.loadEmptyLevel(l.toBoolean(2));
             return 0;
         })},
        {"loadLevel", M([](L& l, C& c) {
             // A text is taken as a path. Anything else has to be a live level handle, which
             // includes the copies made by compileLevel, since HeldPart derives from LevelPart.
             if (l.isString(2)) {
                 c.loadLevelFromPath(TextArg(l, 2));
                 return 0;
             }
             auto level = std::dynamic_pointer_cast<LevelPart<Level>>(l.toUserdataObject(2));
             if (!level || !level->alive())
                 l.error("expected Level argument");
             // The level is written out and read back, so the context builds its own level and
             // shares nothing with the one the script holds.
             kestrel::ByteArray bytes;
             LevelWriter().saveBinary(*level->get(), bytes);
             // Writing leaves the position at the end of the bytes, and reading starts at the
             // position, so it goes back to 0.
             bytes.setPosition(0);
             c.loadLevelFromBinary(bytes);
             return 0;
         })},
        // The editor bar's undo and redo (the canvas has its keys for them).
        {"undo", M([](L&, C& c) {
             c.undo();
             return 0;
         })},
        {"redo", M([](L&, C& c) {
             c.redo();
             return 0;
         })},
        {"getLevel", M([](L& l, C& c) {
             kestrel::LuaLevelModule::PushLevel(l, c.document().workingLevel());
             return 1;
         })},
        {"isDirty", M([](L& l, C& c) {
             l.pushBoolean(c.dirty());
             return 1;
         })},
        {"openFileNative", M([](L& l, C& c) {
             l.pushBoolean(c.open());
             return 1;
         })},
        {"save", M([](L& l, C& c) {
             l.pushBoolean(c.save());
             return 1;
         })},
        {"saveAs", M([](L& l, C& c) {
             l.pushBoolean(c.saveAs());
             return 1;
         })},
        {"getLevelPath", M([](L& l, C& c) {
             l.pushString(c.getPath());
             return 1;
         })},
        {"getName", M([](L& l, C& c) {
             l.pushString(c.getName());
             return 1;
         })},
        {"compileLevel", M([](L& l, C& c) {
             // The copy belongs to the handle alone and lives until Lua collects it. Later edits
             // of the working level do not change it.
             auto level = std::make_shared<Level>();
             c.compileLevel(*level);
             l.pushObject(
                 std::make_shared<editor_lua::HeldPart<Level>>(level, lualevel::LevelType));
             return 1;
         })},
        {"playTest", kestrel::Value(Fn([this](L& l) { return playTest(l); }))},
        // Level settings and goals.
        {"changeLevelMode", M([](L& l, C& c) {
             c.changeLevelMode(ValueArg<LevelMode>(l, 2, lualevel::ModeType, "a level mode"));
             return 0;
         })},
        {"editLevelColorEnabled", M([](L& l, C& c) {
             c.editLevelColorEnabled(IntArg(l, 2), l.toBoolean(3));
             return 0;
         })},
        {"editColorLock", M([](L& l, C& c) {
             c.editLevelColorLock(l.toBoolean(2));
             return 0;
         })},
        {"editAutoValves", M([](L& l, C& c) {
             c.editLevelAutoValves(l.toBoolean(2));
             return 0;
         })},
        {"editBubblesOverride", M([](L& l, C& c) {
             c.editLevelBubblesOverride(l.toBoolean(2));
             return 0;
         })},
        {"editHintGravity", M([](L& l, C& c) {
             const std::string id = TextArg(l, 2);
             // The lookup comes first, so an unknown id raises an error that quotes it, and the
             // level is left as it was.
             const GravityHintMode* mode = GravityHintMode::Find(id);
             if (!mode)
                 l.error("unknown gravity hint mode '" + id + "'");
             c.editHintGravity(*mode);
             return 0;
         })},
        {"changeLevelLimit", M([](L& l, C& c) {
             // The value arrives as text, and LeadingInteger makes the number from it;
             // changePrelevelDelay does the same.
             c.changeLevelLimit(LeadingInteger(TextArg(l, 2)));
             return 0;
         })},
        {"changePrelevelDelay", M([](L& l, C& c) {
             c.changePrelevelDelay(LeadingInteger(TextArg(l, 2)));
             return 0;
         })},
        {"changeLevelExcludedSeeds", M([](L& l, C& c) {
             c.changeExcludedSeeds(TextArg(l, 2));
             return 0;
         })},
        {"toggleBooster", M([](L& l, C& c) {
             c.toggleBooster(TextArg(l, 2));
             return 0;
         })},
        {"setTaskType", M([](L& l, C& c) {
             // Scripts count tasks from 1 and the context from 0, so a script's task 1 is passed
             // on as 0.
             c.editTaskType(IntArg(l, 2) - 1, TextArg(l, 3));
             return 0;
         })},
        {"setTaskCount", M([](L& l, C& c) {
             c.editTaskCount(IntArg(l, 2) - 1, IntArg(l, 3));
             return 0;
         })},
        // Special generators.
        {"addSpecialGen", M([special](L& l, C& c) {
             c.createSpecialGen(*special(l));
             return 0;
         })},
        {"removeSpecialGen", M([special](L& l, C& c) {
             c.removeSpecialGen(*special(l));
             return 0;
         })},
        {"editSpecialGen", M([special](L& l, C& c) {
             c.editSpecialGen(*special(l), IntArg(l, 3), RealArg(l, 4), IntArg(l, 5));
             return 0;
         })},
        {"editSpecialGenTasks", M([special, text](L& l, C& c) {
             c.editSpecialGenTasks(*special(l), text(l, 3));
             return 0;
         })},
        {"editSpecialGenSeq", M([special, text](L& l, C& c) {
             c.editSpecialGenSeq(*special(l), text(l, 3));
             return 0;
         })},
        {"editSpecialGenTag", M([special, text](L& l, C& c) {
             c.editSpecialGenTag(*special(l), text(l, 3));
             return 0;
         })},
        {"toggleSpecialGenMode", M([special](L& l, C& c) {
             c.toggleSpecialGen(*special(l));
             return 0;
         })},
        // Generators.
        {"editGeneratorDefault", M([](L& l, C& c) {
             // WeightsArg also takes the level's default weights, as getDefaultGenerator returns
             // them. The methods that ask for a Generator refuse those, because the default
             // weights have another handle type.
             c.editGeneratorDefault(WeightsArg(l, 2, c), l.toBoolean(3));
             return 0;
         })},
        {"editGeneratorColorWeight", M([](L& l, C& c) {
             c.editGeneratorColorWeight(WeightsArg(l, 2, c), IntArg(l, 3), IntArg(l, 4));
             return 0;
         })},
        {"editGeneratorSequence", M([](L& l, C& c) {
             c.editGeneratorSequence(
                 RequiredPartArg<Generator>(l, 2, c, lualevel::GeneratorType, "generator"),
                 TextArg(l, 3));
             return 0;
         })},
        {"editGeneratorEdgeOnly", M([](L& l, C& c) {
             c.editGeneratorEdgeOnly(
                 RequiredPartArg<Generator>(l, 2, c, lualevel::GeneratorType, "generator"),
                 l.toBoolean(3));
             return 0;
         })},
        {"editGeneratorLiquidOnly", M([](L& l, C& c) {
             c.editGeneratorLiquidOnly(
                 RequiredPartArg<Generator>(l, 2, c, lualevel::GeneratorType, "generator"),
                 l.toBoolean(3));
             return 0;
         })},
        {"editGeneratorNewSequence", M([](L& l, C& c) {
             c.editGeneratorNewSequence(
                 RequiredPartArg<Generator>(l, 2, c, lualevel::GeneratorType, "generator"),
                 l.toBoolean(3));
             return 0;
         })},
        {"editGeneratorValve", M([](L& l, C& c) {
             Generator& g =
                 RequiredPartArg<Generator>(l, 2, c, lualevel::GeneratorType, "generator");
             // nil becomes no value at all, which stays distinct from an empty text.
             c.editGeneratorValve(
                 g, l.isNil(3) ? std::nullopt : std::optional<std::string>(TextArg(l, 3)));
             return 0;
         })},
        {"editGeneratorValveFinite", M([](L& l, C& c) {
             c.editGeneratorValveFinite(
                 RequiredPartArg<Generator>(l, 2, c, lualevel::GeneratorType, "generator"),
                 l.toBoolean(3));
             return 0;
         })},
        {"getDefaultGenerator", M([](L& l, C& c) {
             const std::shared_ptr<Level>& level = c.document().workingLevel();
             // No reachability test is needed: the record is part of the level's colours and lasts
             // as long as the level. The weak owner lets WeightsArg recognise the handle when a
             // script passes it back.
             l.pushObject(std::make_shared<LevelPart<GeneratorWeights>>(
                 std::weak_ptr<void>(level), nullptr, &level->info.colors().default_generator(),
                 lualevel::WeightsType));
             return 1;
         })},
        // Waves, zones, tags and padlocks.
        {"createWave", M([](L&, C& c) {
             c.createWave();
             return 0;
         })},
        {"removeWave", M([](L& l, C& c) {
             // nil is passed on as a null wave and is not refused here. The same holds for the
             // other methods that use PartArg.
             c.removeWave(PartArg<Wave>(l, 2, c, lualevel::WaveType, "wave"));
             return 0;
         })},
        {"moveWave", M([](L& l, C& c) {
             c.moveWave(PartArg<Wave>(l, 2, c, lualevel::WaveType, "wave"), IntArg(l, 3));
             return 0;
         })},
        {"editWaveName", M([](L& l, C& c) {
             c.editWaveName(PartArg<Wave>(l, 2, c, lualevel::WaveType, "wave"), TextArg(l, 3));
             return 0;
         })},
        {"editWaveRepeat", M([](L& l, C& c) {
             c.editWaveRepeat(PartArg<Wave>(l, 2, c, lualevel::WaveType, "wave"), l.toBoolean(3));
             return 0;
         })},
        {"editWaveStartup", M([](L& l, C& c) {
             c.editWaveStartup(PartArg<Wave>(l, 2, c, lualevel::WaveType, "wave"), l.toBoolean(3));
             return 0;
         })},
        {"createZone", M([](L&, C& c) {
             c.createZone();
             return 0;
         })},
        {"removeZone", M([](L& l, C& c) {
             c.removeZone(PartArg<Zone>(l, 2, c, lualevel::ZoneType, "zone"));
             return 0;
         })},
        {"editZoneName", M([](L& l, C& c) {
             c.editZoneName(PartArg<Zone>(l, 2, c, lualevel::ZoneType, "zone"), TextArg(l, 3));
             return 0;
         })},
        {"createTag", M([](L&, C& c) {
             c.createTag();
             return 0;
         })},
        {"removeTag", M([](L& l, C& c) {
             c.removeTag(PartArg<CellTag>(l, 2, c, lualevel::TagType, "tag"));
             return 0;
         })},
        {"editTagName", M([](L& l, C& c) {
             c.editTagName(PartArg<CellTag>(l, 2, c, lualevel::TagType, "tag"), TextArg(l, 3));
             return 0;
         })},
        {"createPadlock", M([](L& l, C& c) {
             c.createPadlock(editor_lua::PadlockSetArg(l, 2, c));
             return 0;
         })},
        {"movePadlock", M([](L& l, C& c) {
             PadlockSet& set = editor_lua::PadlockSetArg(l, 2, c);
             c.movePadlock(set, PartArg<Padlock>(l, 3, c, lualevel::PadlockType, "padlock"),
                           IntArg(l, 4));
             return 0;
         })},
        {"removePadlock", M([](L& l, C& c) {
             PadlockSet& set = editor_lua::PadlockSetArg(l, 2, c);
             c.removePadlock(set, PartArg<Padlock>(l, 3, c, lualevel::PadlockType, "padlock"));
             return 0;
         })},
        {"setPadlockTaskType", M([](L& l, C& c) {
             c.editPadlockTaskType(
                 RequiredPartArg<Padlock>(l, 2, c, lualevel::PadlockType, "padlock"),
                 IntArg(l, 3) - 1, TextArg(l, 4));
             return 0;
         })},
        {"setPadlockTaskCount", M([](L& l, C& c) {
             c.editPadlockTaskCount(
                 RequiredPartArg<Padlock>(l, 2, c, lualevel::PadlockType, "padlock"),
                 IntArg(l, 3) - 1, IntArg(l, 4));
             return 0;
         })},
        // Scripts, help and observers.
        {"getScriptFiles", kestrel::Value(Fn([this](L& l) {
             // Made without M because each file handle needs a weak pointer to the context, which
             // is taken from the module's context_.
             std::shared_ptr<Context> c = editor_lua::SelfContext(l);
             const std::vector<EditorScriptFile*> files = c->getScript().files();
             l.createTable(static_cast<int>(files.size()), 0);
             for (size_t i = 0; i < files.size(); ++i) {
                 l.pushObject(std::make_shared<editor_lua::ScriptFileHandle>(context_, files[i]));
                 // Lua arrays begin at 1, so files[0] goes to index 1.
                 l.rawSetIndex(-2, static_cast<int64_t>(i + 1));
             }
             return 1;
         }))},
        {"preprocessScript", M([](L& l, C& c) {
             const std::optional<std::vector<std::string>> diagnostics = c.preprocessScript();
             // No diagnostics value gives the script no result, while an empty list gives it an
             // empty text, so the two cases can be told apart.
             if (!diagnostics)
                 return 0;
             std::string joined;
             // The line break goes before every entry but the first: "a" and "b" become two lines
             // with no break at the end.
             for (const std::string& d : *diagnostics)
                 joined += (joined.empty() ? "" : "\n") + d;
             l.pushString(joined);
             return 1;
         })},
        {"editScriptMain", M([](L& l, C& c) {
             c.changeScriptMain(TextArg(l, 2));
             return 0;
         })},
        {"editScriptFile", M([](L& l, C& c) {
             auto handle =
                 std::dynamic_pointer_cast<editor_lua::ScriptFileHandle>(l.toUserdataObject(2));
             if (!handle)
                 l.error("expected script file");
             c.editScriptFile(*handle->file);
             return 0;
         })},
        {"getHelpText", M([](L& l, C& c) {
             // The calling coroutine is suspended here and goes on when the promise settles, so
             // the method has to be called where Lua can yield.
             return l.yieldWithResumer(
                 kestrel::PromiseLuaResumer::Make(c.queryHelpText(TextArg(l, 2))));
         })},
        {"observe", kestrel::Value(Fn([this](L& l) {
             // The function is at index 3 because self is at 1, and the message counts as the
             // script does, without self.
             if (!l.isFunction(3))
                 l.error("argument 2 error: function expected");
             std::shared_ptr<kestrel::LuaReference> ref = l.toReference(3);
             // The observer may be added from a coroutine that ends long before the event comes.
             // Binding the reference to the main thread lets deliver call it on a Lua stack that
             // still exists.
             ref->bind(l.getMainThread());
             // Nothing checks for duplicates, so a function added twice is called twice for each
             // event. The entries are dropped by reset().
             observers_[l.isNil(2) ? std::string() : TextArg(l, 2)].push_back(std::move(ref));
             return 0;
         }))},
    };
    lua.registerTypeMetatable(ContextType, methods);
}

// Hands the script's function a level instance made for play. The level is exported to bytes and
// parsed into a new Level, so playing it does not change the one being edited.
int LuaEditorModule::playTest(LuaState& lua) {
    std::shared_ptr<Context> context = editor_lua::SelfContext(lua);
    kestrel::ByteArray bytes = context->exportLevel();
    // The parser reads from the current position, so the bytes are wound back to their start.
    bytes.setPosition(0);
    auto instance = std::make_shared<LevelInstance>();
    instance->level = std::make_unique<Level>();
    LevelGenericParser().parseData(*instance->level, bytes);
    const std::optional<kestrel::Value> fixed =
        kestrel::DeveloperData::IsAvailable("editor-fixed-seed")
            ? kestrel::DeveloperData::Instance().read("editor-fixed-seed")
            : std::nullopt;
    // Any value other than null and false switches the fixed seed on, even the number 0. The value
    // only acts as a switch and is not used as the seed.
    const bool fixedSeed = fixed && !fixed->isNull() && !(fixed->isBool() && !fixed->asBool());
    // A drawn seed lies between 1 and 100: 0.0 gives 1, and 0.425 gives 42 and so 43. min() caps
    // the product at 99, so even a draw of 1.0 would give 100.
    instance->seed =
        fixedSeed ? 1
                  : 1 + std::min(99, static_cast<int32_t>(
                                         kestrel::platform::Platform::random().uniform() * 100));
    // The function has to be on the stack before its argument, so it is copied from index 2 to the
    // top first.
    lua.pushValue(2);
    // The handle owns the instance, so the play test may go on using it after this method has
    // returned.
    lua.pushObject(std::make_shared<editor_lua::HeldPart<LevelInstance>>(
        instance, lualevel::LevelInstanceType));
    // The call is protected, so an error in the script's function is caught here, under the given
    // label.
    lua.pcall(1, 0, "play test level");
    return 0;
}

// Pushes a selected part for a canvas getter. Null is handled first because several of pushArg's
// overloads, such as those for waves and zones, would make a handle around a null pointer.
void LuaEditorModule::pushPart(LuaState& lua, const ChangeArg& arg) {
    if (std::visit(
            [](auto v) {
                // Only the pointer kinds can be null; comparing the others with nullptr would not
                // compile, hence the compile-time branch.
                if constexpr (std::is_pointer_v<decltype(v)>)
                    return v == nullptr;
                else
                    return false;
            },
            arg)) {
        lua.pushNil();
        return;
    }
    // The empty marker counts as expired, so outside an event a handle is readable only while the
    // level still holds its part.
    pushArg(lua, arg, {});
}

// Registers the tool, canvas, test record and test result types. It relies on the widget type
// being registered already, as the canvas type is set up on top of it; load checks that
// beforehand.
void LuaEditorModule::registerCanvasTypes(kestrel::LuaContext& lua) {
    using editor_lua::PartArg;
    using editor_lua::RequiredPartArg;
    using editor_lua::ToolHandle;
    using kestrel::LuaDisplayTypes;
    using L = LuaState;
    using W = CanvasWidget;
    const auto tool = [](L& l) -> ToolHandle& {
        auto handle = std::dynamic_pointer_cast<ToolHandle>(l.toUserdataObject(1));
        if (!handle)
            l.errorInvalidSelf("Tool");
        return *handle;
    };
    lua.registerTypeMetatable(
        ToolDescriptorType,
        Record{{"createIcon", kestrel::Value(Fn([tool](L& l) {
                    ToolHandle& self = tool(l);
                    // The icon is built with the resources of the tool's own canvas unless the
                    // script names another one.
                    W* canvas = self.canvas.get();
                    if (!l.isNil(2)) {
                        kestrel::DisplayObject* node = LuaDisplayTypes::ToHandleNode(l, 2);
                        // A display object that is not a canvas, and a handle without a node, both
                        // end in the type error below.
                        canvas = node ? dynamic_cast<W*>(node) : nullptr;
                        if (!canvas)
                            l.error(std::string("expected value of type ") + CanvasWidgetType +
                                    " but got " + l.getExtendedTypeName(2));
                    }
                    // The local reference keeps the new icon alive until Push has made the Lua
                    // handle for it.
                    kestrel::DisplayObjectRef icon = self.descriptor->createIcon(canvas->resources);
                    LuaDisplayTypes::Push(l, icon.get());
                    return 1;
                }))},
               {"select", kestrel::Value(Fn([tool](L& l) {
                    tool(l).descriptor->select();
                    return 0;
                }))},
               {"getName", kestrel::Value(Fn([tool](L& l) {
                    const std::optional<std::string>& name = tool(l).descriptor->name();
                    if (name)
                        l.pushString(*name);
                    else
                        l.pushNil();
                    return 1;
                }))}});

    LuaDisplayTypes::RegisterClass<W>(CanvasWidgetType, kestrel::luaui::WidgetType);
    const auto self = [](L& l) -> W& { return LuaDisplayTypes::Self<W>(l, "CanvasWidget"); };
    // A canvas method on the canvas checked as self.
    const auto method = [self](std::function<int(L&, W&)> body) {
        return kestrel::Value(
            Fn([self, body = std::move(body)](L& l) { return body(l, self(l)); }));
    };
    Record canvas{
        {"getToolsList", method([](L& l, W& w) {
             const ToolTable::Descriptors& descriptors = w.getToolsList().descriptors();
             // The table is keyed by tool id and not numbered, so scripts should not expect an
             // order when they walk it.
             l.createTable(0, static_cast<int>(descriptors.size()));
             for (const auto& [id, descriptor] : descriptors) {
                 // Each handle takes its own reference to the canvas, so one tool kept by a script
                 // keeps the whole canvas object.
                 l.pushObject(std::make_shared<ToolHandle>(&w, &descriptor));
                 l.setField(-2, id);
             }
             return 1;
         })},
        {"selectWave", method([](L& l, W& w) {
             // nil arrives as a null wave, which is how a script passes "no wave"; the zone, tag
             // and padlock selections work alike.
             w.selectWave(PartArg<Wave>(l, 2, w.context, lualevel::WaveType, "wave"));
             return 0;
         })},
        {"selectZone", method([](L& l, W& w) {
             w.selectZone(PartArg<Zone>(l, 2, w.context, lualevel::ZoneType, "zone"));
             return 0;
         })},
        {"selectTag", method([](L& l, W& w) {
             w.selectTag(PartArg<CellTag>(l, 2, w.context, lualevel::TagType, "tag"));
             return 0;
         })},
        {"selectPadlock", method([](L& l, W& w) {
             w.selectPadlock(PartArg<Padlock>(l, 2, w.context, lualevel::PadlockType, "padlock"));
             return 0;
         })},
        // The current tool's entry; nil for none and for the hand Space holds, which has none.
        {"getSelectedTool", method([](L& l, W& w) {
             const Tool* current = w.getSelectedTool();
             // The tool is found by address among the table's entries. A new handle is made for
             // each call, so two calls give separate handle objects for the same tool.
             for (const auto& [id, descriptor] : w.getToolsList().descriptors())
                 if (current && &descriptor.tool() == current) {
                     l.pushObject(std::make_shared<ToolHandle>(&w, &descriptor));
                     return 1;
                 }
             l.pushNil();
             return 1;
         })},
        {"getSelectedWave", method([this](L& l, W& w) {
             pushPart(l, w.getSelectedWave());
             return 1;
         })},
        {"getSelectedPadlock", method([this](L& l, W& w) {
             pushPart(l, w.getSelectedPadlock());
             return 1;
         })},
        {"getSelectedZone", method([this](L& l, W& w) {
             pushPart(l, w.getSelectedZone());
             return 1;
         })},
        {"getSelectedTag", method([this](L& l, W& w) {
             pushPart(l, w.getSelectedTag());
             return 1;
         })},
        {"toggleShowLevel", method([](L& l, W& w) {
             l.pushBoolean(w.toggleShowingLevel());
             return 1;
         })},
        {"isShowingLevel", method([](L& l, W& w) {
             l.pushBoolean(w.isShowingLevel());
             return 1;
         })},
        {"gotoZone", method([](L& l, W& w) {
             // Going to a zone needs one, so nil is an error here, unlike in selectZone.
             w.gotoZone(RequiredPartArg<Zone>(l, 2, w.context, lualevel::ZoneType, "zone"));
             return 0;
         })},
        {"showZones", method([](L& l, W& w) {
             w.showZones(l.toBoolean(2));
             return 0;
         })},
        {"showPadlocks", method([](L& l, W& w) {
             w.showPadlocks(l.toBoolean(2));
             return 0;
         })},
    };
    lua.registerTypeMetatable(CanvasWidgetType, canvas, kestrel::luaui::WidgetType);

    using Field = int32_t TestRunResult::*;
    // Each getter is a name paired with a member of the record, so one function body below serves
    // them all. A further count needs only one more line here.
    const std::pair<const char*, Field> fields[] = {
        {"getDoneRuns", &TestRunResult::runsDone},
        {"getTotalRuns", &TestRunResult::runsTotal},
        {"getDelta", &TestRunResult::deltaGoal},
        {"getDelta3", &TestRunResult::deltaBuy3},
        {"getDelta8", &TestRunResult::deltaBuy8},
        {"getChocolateGrown", &TestRunResult::chocolateGrown},
        {"getHotlavaGrown", &TestRunResult::hotlavaGrown},
        {"getGrassGrown", &TestRunResult::grassGrown},
        {"getGumGrown", &TestRunResult::gumGrown},
    };
    Record result;
    // field is copied into each function: the functions outlive this array, and a reference into
    // it would be left dangling.
    for (const auto& [name, field] : fields)
        result.set(name, kestrel::Value(Fn([field = field](L& l) {
                       auto self = l.toUserdataObjectAs<editor_lua::TestRunResultObject>(
                           1, TestRunResultType);
                       if (!self)
                           l.error(std::string("expected value of type ") + TestRunResultType +
                                   " but got " + l.getExtendedTypeName(1));
                       l.pushNumber(self->result.*field);
                       return 1;
                   })));
    lua.registerTypeMetatable(TestRunResultType, result);
    lua.registerTypeMetatable(
        TestResultsType,
        Record{{"copyCSV", kestrel::Value(Fn([this](L& l) {
                    auto self = l.toUserdataObjectAs<TestResultsObject>(1, TestResultsType);
                    if (!self)
                        l.error(std::string("expected value of type ") + TestResultsType +
                                " but got " + l.getExtendedTypeName(1));
                    // The clipboard is asked for at each call, so a host may have one at some
                    // times and not at others.
                    kestrel::platform::IClipboard* clipboard =
                        host_.clipboard ? host_.clipboard() : nullptr;
                    if (!clipboard)
                        l.error("copyCSV: no clipboard on this host");
                    try {
                        clipboard->setText(self->results.toCSV());
                    } catch (const std::runtime_error& e) {
                        // A failure to build the text or to set the clipboard becomes a Lua error
                        // that names the method.
                        l.error(std::string("copyCSV: ") + e.what());
                    }
                    return 0;
                }))}});
}

// Makes a canvas on the current context and does not create that context itself. An adaptive block
// is optional. The canvas refers to the context directly, so it is also listed in canvases_, from
// which reset() disposes it before the context goes.
int LuaEditorModule::createCanvas(LuaState& lua) {
    if (!context_)
        lua.error("CreateEditorCanvas: no editor context (call GetContext first)");
    kestrel::LayoutBlockPtr block = kestrel::LuaAdaptiveLayout::BlockArg(lua, 1);
    // A null application is passed on, as the canvas can do without one.
    kestrel::ApplicationContext* application = host_.application ? host_.application() : nullptr;
    kestrel::DisplayRef<CanvasWidget> canvas =
        kestrel::DisplayObject::Make<CanvasWidget>(*context_, application);
    if (block)
        canvas->assignBlock(block);
    // Disposed ones are dropped here, so that a long session keeps only the live ones.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [](const auto& c) { return c->disposed(); }),
                    canvases_.end());
    // This reference keeps the canvas object alive even when the script drops its handle, until it
    // is disposed and a later call clears it out, or until reset().
    canvases_.push_back(canvas);
    kestrel::LuaDisplayTypes::Push(lua, canvas.get());
    return 1;
}

// Starts a test of the given level and suspends the calling coroutine until it settles. The
// arguments are the path, the level and the progress function. Everything that can be refused is
// checked before the run starts, so no run is left behind by a failed call.
int LuaEditorModule::runTest(LuaState& lua) {
    const std::string path = lua.isNil(1) ? std::string() : TextArg(lua, 1);
    // Any live level handle will do: the working level or a copy made by compileLevel.
    auto level = lua.toUserdataObjectAs<LevelPart<Level>>(2, lualevel::LevelType);
    if (!level || !level->alive())
        lua.error("RunTest: expected a level to test");
    // Where it cannot wait, no test starts that no one would wait for.
    lua.checkCanWait();
    auto test = std::make_shared<RunningTest>();
    try {
        // Making the constants may throw, and that message is passed to the script. A host without
        // the function, or one that returns null, ends in the separate error below.
        if (host_.constants)
            test->constants = host_.constants();
    } catch (const std::exception& e) {
        lua.error(std::string("RunTest: ") + e.what());
    }
    if (!test->constants)
        lua.error("RunTest: no engine constants on this host");
    const Match3EnginePreset& preset = EnginePresetRegistry::GetEditorPreset(
        Document::Settings::FromDeveloperData().editorPresetId);
    // The runner gets a reference to the constants, which is why they are first stored in the same
    // RunningTest as the run.
    auto runner = std::make_unique<TestRunner>(*test->constants, preset);
    // A function and not a value, so the runner sees the key's state at the moment it asks.
    runner->ctrlHeld = [] { return kestrel::GlobalKeyState::Instance().ctrlLike(); };
    runner->projectFolder = kestrel::DeveloperData::ProjectPath().value_or("");
    // Any value: a function is expected, but another fails at its first call (logged).
    std::shared_ptr<kestrel::LuaReference> progress = lua.toReference(3);
    // The steps run later and outside this call, so the progress function is bound to the main
    // thread and does not depend on the coroutine that is about to be suspended.
    progress->bind(lua.getMainThread());
    // The result is copied into a Lua object for each report, and the function's answer decides
    // through GoesOn whether the test continues.
    TestRunner::ProgressCallback report = [progress](const TestRunResult& result) {
        return editor_lua::GoesOn(progress->invoke(
            {kestrel::Value(std::make_shared<editor_lua::TestRunResultObject>(result))}));
    };
    test->run = SteppedTestRun::Start(std::move(runner), path, *level->get(), std::move(report));
    // Listed so that reset() can cancel it; forget takes it off again once it has settled.
    tests_.push_back(test);
    // Weak because forget is stored with the run's own promise: a shared pointer there could make
    // the test keep itself alive.
    std::weak_ptr<RunningTest> weak = test;
    const auto forget = [this, weak] {
        if (std::shared_ptr<RunningTest> settled = weak.lock())
            tests_.erase(std::remove(tests_.begin(), tests_.end(), settled), tests_.end());
    };
    // The coroutine waits on this second promise and not on the run's own, so the test is already
    // off the list when the script goes on.
    kestrel::PromisePtr settled = test->run->promise()->then(
        [forget](const kestrel::Value& results) {
            forget();
            return results;
        },
        [forget](const kestrel::Value& reason) {
            forget();
            // The scripts get the failure's own text ("engine error", the engine's message).
            const auto* error = reason.errorAs<kestrel::Error>();
            // The handler returns a rejected promise because a plain value would turn the failure
            // into a success for the waiting script.
            return kestrel::Value(
                kestrel::Promise::Reject(error ? kestrel::Value(error->message()) : reason));
        });
    return lua.yieldWithResumer(kestrel::PromiseLuaResumer::Make(settled));
}

// Opens the help document's edit page. A missing setting, another scheme, a missing opener and a
// failed opening each log a warning and return normally, so the script gets no error and no
// result.
int LuaEditorModule::openHelpLink(LuaState&) {
    // The address carries the document's key: it is never logged.
    const EditorHelpLoader::Settings& help = host_.help;
    if (!help.configured()) {
        kestrel::Log.warning(Context::Sender, "No help address configured: nothing opened");
        return 0;
    }
    const std::string address = help.editAddress();
    // Checked before the opener is asked for, so no other kind of address is handed to the system.
    if (!editor_lua::IsHttps(address)) {
        kestrel::Log.warning(Context::Sender,
                             "The help address is not an https address: nothing opened");
        return 0;
    }
    kestrel::platform::IAddressOpener* opener = host_.opener ? host_.opener() : nullptr;
    if (!opener) {
        kestrel::Log.warning(Context::Sender, "No address opener on this host: nothing opened");
        return 0;
    }
    try {
        opener->open(address);
    } catch (const std::runtime_error&) {
        // The exception's own text is left out, since it could repeat the address.
        kestrel::Log.warning(Context::Sender, "The system could not open the help document");
    }
    return 0;
}

// Sets the module up in a Lua state and returns its function table. What it depends on is asked
// for first, so a failure there leaves lua_ unset and none of the editor's types registered.
int LuaEditorModule::load(LuaState& lua) {
    // The level module has to be there first, because the editor's methods take and return its
    // level, wave and generator handles.
    lua.require(kestrel::LuaLevelModule::Name);
    // The canvas's base first, so that without it nothing is registered.
    lua.getContext().getTypeRecord(kestrel::luaui::WidgetType);
    // The main thread is stored because lua may be a coroutine that ends. From here on deliver
    // passes events to observers.
    lua_ = &lua.getMainThread();
    registerCanvasTypes(lua.getContext());
    registerTypes(lua.getContext());
    // The functions capture the module by plain pointer, so it must live as long as the Lua state
    // can call them.
    Record table{
        {"GetContext", kestrel::Value(Fn([this](LuaState& l) {
             pushContext(l);
             return 1;
         }))},
        {"RunTest", kestrel::Value(Fn([this](LuaState& l) { return runTest(l); }))},
        {"CreateEditorCanvas", kestrel::Value(Fn([this](LuaState& l) { return createCanvas(l); }))},
        {"OpenHelpLink", kestrel::Value(Fn([this](LuaState& l) { return openHelpLink(l); }))},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace match3
