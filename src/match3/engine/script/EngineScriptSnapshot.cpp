/*
 * Writes the script's globals, its triggers and the Lua values behind them into the engine
 * snapshot, and rebuilds them from it. save and read each park their saver or loader in a member,
 * work inside protectedRun, and leave the clean-up to a local guard. Values go through snapshot_
 * into one blob and are named by their offset, 0 meaning none; triggers are named by numbers given
 * on first use. The reference and number methods therefore make sense just while a save or read is
 * open.
 */
#include "match3/engine/script/EngineScript.h"

#include <algorithm>
#include <exception>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/script/LuaStateSnapshot.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"
#include "utils/Utf16.h"

// The script state inside the engine snapshot: the script's own globals, the registries and
// the blob of the Lua values they hold.

namespace match3 {

void EngineScript::protectedRun(const std::function<void()>& body) {
    // This also builds the context if there is none, so a body may dereference context_.
    kestrel::LuaState& main = getMainLua();
    const int top = main.getTop();
    std::exception_ptr failure;
    LuaEntry entry(*this);
    main.pushCFunction([&body, &failure](kestrel::LuaState&) {
        try {
            body();
        } catch (const std::exception&) {
            // The Lua call reports an error as a LuaError; the copy kept here lets the caller get
            // the body's own exception back, such as an EngineExternalError. If it is empty, the
            // interpreter itself failed.
            failure = std::current_exception();
            throw;
        }
        return 0;
    });
    try {
        main.call(0, 0);
    } catch (const kestrel::LuaError& e) {
        main.setTop(top);
        if (failure)
            std::rethrow_exception(failure);
        throw EngineExternalError("invalid_lua_state",
                                  std::string("Lua state failed: ") + e.what());
    }
}

IScriptSnapshotSaver& EngineScript::snapshotSaver() {
    Match3Engine::Assert(saver_ != nullptr, "script state is not being saved");
    return *saver_;
}

IScriptSnapshotLoader& EngineScript::snapshotLoader() {
    Match3Engine::Assert(loader_ != nullptr, "script state is not being read");
    return *loader_;
}

int32_t EngineScript::getTriggerID(ScriptTrigger* trigger) {
    // The size is read before the insert, so numbers run 0, 1, 2; for a trigger already present
    // emplace changes nothing and the old number is returned.
    auto [at, added] = triggerIds_.emplace(trigger, static_cast<int32_t>(triggerIds_.size()));
    return at->second;
}

ScriptTrigger* EngineScript::getTrigger(int32_t index) {
    if (index < 0)
        return nullptr;
    if (index >= MaxSnapshotTriggers)
        throw EngineExternalError("invalid_lua_state", "Lua state names trigger " +
                                                           std::to_string(index) + ", beyond the " +
                                                           std::to_string(MaxSnapshotTriggers) +
                                                           " a snapshot may hold");
    // Fills the gap up to the number: a first request for 5 allocates 0 to 5. Later requests get
    // the same object, so a trigger named in several places is shared. The largest number accepted
    // is 65535.
    while (loadedTriggers_.size() <= static_cast<size_t>(index))
        loadedTriggers_.push_back(ScriptTrigger::Allocate());
    return loadedTriggers_[static_cast<size_t>(index)];
}

void EngineScript::save(IScriptSnapshotSaver& saver, kestrel::IStore& store) {
    // A waiting run lives in its coroutine, which no snapshot holds.
    if (isProcessing())
        throw EngineExternalError("script_busy",
                                  "Level script state can't be saved while a trigger run waits");
    // A level that never ran Lua and holds no trigger has nothing of its own to write: these
    // are the bytes its fresh context would give, without building one for every checkpoint.
    if (!context_ && std::none_of(registries_.begin(), registries_.end(),
                                  [](const auto& registry) { return registry->hasAny(); })) {
        store.storeListBegin("globals");
        store.storeListEnd();
        store.storeObjectBegin("triggers");
        store.storeObjectEnd();
        store.storeData("state", kestrel::ByteArray::fromString("LUAS"));
        return;
    }
    saver_ = &saver;
    triggerIds_.clear();
    // Its destructor clears the saving state on an exception as well, after which snapshotSaver
    // asserts again.
    struct Done {
        EngineScript& script;
        ~Done() {
            script.saver_ = nullptr;
            script.triggerIds_.clear();
        }
    } done{*this};
    for (const TriggerEvent* event : TriggerEvent::All) {
        if (registry(*event).hasAny())
            registry(*event).updateIndex();
    }
    protectedRun([this, &store] {
        kestrel::LuaContext& lua = *context_;
        snapshot_->beginWrite();
        std::vector<std::string> names;
        lua.pushGlobals();
        // Made absolute, because the names and values pushed below shift relative positions.
        const int globals = lua.getAbsIndex(-1);
        lua.pushNil();
        while (lua.next(globals)) {
            lua.pop(1);
            // A global under a key that is no string is left out.
            if (lua.getType(-1) == 4) {
                std::string name = lua.toString(-1).value_or("");
                if (!standardNames_.count(name))
                    names.push_back(std::move(name));
            }
        }
        // Lua's table order is unspecified; sorting makes the output independent of it.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return kestrel::Utf16::Compare(a, b) < 0;
        });
        store.storeListBegin("globals");
        for (const std::string& name : names) {
            store.storeListElementBegin();
            store.storeStringID("id", name);
            lua.pushString(name);
            lua.getTable(globals);
            store.storeInt("pos", snapshot_->write(lua, -1));
            lua.pop(1);
            store.storeListElementEnd();
        }
        store.storeListEnd();
        lua.pop(1);
        // A dead trigger is stored when a saved value refers to it, and the triggers' own
        // values may refer to more: they are written to a scratch store until no further
        // trigger gets a number, so the real pass meets only values already written.
        for (size_t numbered = 0; numbered != triggerIds_.size();) {
            // With one trigger numbered by the globals, a first pass that finds a second raises
            // the size to 2, so 1 != 2 runs another pass; that one finds nothing new and the loop
            // ends.
            numbered = triggerIds_.size();
            kestrel::ByteArray discarded;
            kestrel::StoreBinaryArchive scratch;
            scratch.setData(discarded);
            storeRegistries(scratch);
        }
        storeRegistries(store);
    });
    // Stored last, since the writes above may still append to the blob.
    store.storeData("state", kestrel::ByteArray(snapshot_->blob()));
}

void EngineScript::storeRegistries(kestrel::IStore& store) {
    store.storeObjectBegin("triggers");
    for (const TriggerEvent* event : TriggerEvent::All) {
        // An event left out here is simply absent, which read takes as nothing to restore.
        if (!registry(*event).hasStored())
            continue;
        store.storeObjectBegin(event->id);
        registry(*event).store(store);
        store.storeObjectEnd();
    }
    store.storeObjectEnd();
}

void EngineScript::read(IScriptSnapshotLoader& loader, kestrel::IRead& read) {
    kestrel::ByteArray data;
    // Fetched first, because the positions stored with globals and triggers are offsets into these
    // bytes.
    read.readData("state", data);
    loader_ = &loader;
    loadedTriggers_.clear();
    struct Done {
        EngineScript& script;
        ~Done() {
            // Triggers no registry took are held by Lua values only; they live as long as the
            // context.
            for (ScriptTrigger* trigger : script.loadedTriggers_) {
                if (!trigger->initialized())
                    script.orphans_.push_back(trigger);
            }
            script.loadedTriggers_.clear();
            // The context may be missing if building it was what failed.
            if (script.context_)
                script.snapshot_->endRead(*script.context_);
            script.loader_ = nullptr;
        }
    } done{*this};
    protectedRun([this, &read, &data] {
        kestrel::LuaContext& lua = *context_;
        snapshot_->beginRead(std::move(data.bytes()));
        if (read.beginReadList("globals")) {
            while (read.beginReadListElement()) {
                const std::optional<std::string> name = read.readString("id", std::nullopt);
                const int32_t pos = read.readInt("pos", 0);
                // A standard name is refused so that a snapshot cannot replace a library or module
                // global.
                if (!name || standardNames_.count(*name))
                    throw EngineExternalError("invalid_lua_state",
                                              "Lua state sets the global '" + name.value_or("") +
                                                  "', which is no global of the script's own");
                if (pos != 0) {
                    lua.pushGlobals();
                    lua.pushString(*name);
                    snapshot_->load(lua, pos);
                    // The stack holds the globals table, the name and the value, so the table is
                    // at -3; setTable pops the upper two.
                    lua.setTable(-3);
                    lua.pop(1);
                }
                read.endReadListElement();
            }
            read.endReadList();
        }
        if (read.beginReadObject("triggers")) {
            for (const TriggerEvent* event : TriggerEvent::All) {
                if (!read.beginReadObject(event->id))
                    continue;
                registry(*event).read(read);
                read.endReadObject();
            }
            read.endReadObject();
        }
    });
}

int32_t EngineScript::saveLuaReference(const std::shared_ptr<kestrel::LuaReference>& ref) {
    // 0 stands for no reference in both directions; loadLuaReference turns it back into null.
    if (!ref)
        return 0;
    kestrel::LuaState& lua = getMainLua();
    ref->push(lua);
    const int32_t offset = snapshot_->write(lua, -1);
    lua.pop(1);
    return offset;
}

std::shared_ptr<kestrel::LuaReference> EngineScript::loadLuaReference(int32_t pos) {
    if (pos == 0)
        return nullptr;
    kestrel::LuaState& lua = getMainLua();
    snapshot_->load(lua, pos);
    // The reference is taken while the value is still on the stack, so the collector cannot free
    // it in between.
    std::shared_ptr<kestrel::LuaReference> ref = lua.toReference(-1);
    lua.pop(1);
    return ref;
}

}  // namespace match3
