/*
 * Turns Lua values into a byte blob and back. Writing starts with beginWrite; write then appends a
 * value with all it refers to and returns the offset of its record. Reading starts with beginRead;
 * load pushes the value found at such an offset, and endRead releases the registry references
 * collected on the way. Objects already met are looked up by identity when writing and by offset
 * when reading, which keeps shared and cyclic objects shared. Engine objects are stored as a kind
 * and an id, not as content.
 */
#include "match3/engine/script/LuaStateSnapshot.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lua/LuaChunk.h"
#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptModuleDecor.h"
#include "match3/engine/script/ScriptModuleTask.h"
#include "match3/engine/script/ScriptModuleTrigger.h"
#include "match3/engine/script/ScriptModuleWave.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/script/ScriptSpecialGen.h"
#include "match3/engine/script/ScriptZone.h"
#include "match3/level/Level.h"

namespace match3 {

namespace {

using kestrel::LuaState;

// Lua's type numbers.
constexpr int TypeNil = 0;
constexpr int TypeBoolean = 1;
constexpr int TypeLightUserdata = 2;
constexpr int TypeNumber = 3;
constexpr int TypeString = 4;
constexpr int TypeTable = 5;
constexpr int TypeFunction = 6;
constexpr int TypeUserdata = 7;

// The first byte of a record, which tells loadRef how to read the rest. The numbers are part of
// the blob format: changing one makes existing blobs misread.
enum Tag : uint8_t {
    TagNil = 0,
    TagBoolean = 1,
    TagNumber = 2,
    TagString = 3,
    TagTableRef = 4,
    TagTable = 5,
    TagFunctionRef = 8,
    TagFunction = 7,
    TagUserdata = 9,
    TagUserdataRef = 10,
    TagGlobals = 11,
};

constexpr uint8_t DumpSignature = 0x1b;

[[noreturn]] void invalid(const std::string& message) {
    throw EngineExternalError("invalid_lua_state", message);
}

std::string at(int32_t offset) {
    return " at offset " + std::to_string(offset) + " of the lua state";
}

// A table key in the order the blob lists them: booleans, numbers, strings, then the rest in
// traversal order, so the same state gives the same bytes whatever the string hash seed.
struct Key {
    // 0 for booleans, 1 for numbers, 2 for strings, 3 for everything else.
    int rank;
    // Also holds a boolean key, as 0 or 1.
    double number;
    std::string text;
    // Place in the traversal; it settles ties and is all that orders keys of rank 3.
    size_t seq;
    int ref;
};

bool operator<(const Key& a, const Key& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.rank == 1 && a.number != b.number)
        return a.number < b.number;
    if (a.rank == 2 && a.text != b.text)
        return a.text < b.text;
    if (a.rank == 0 && a.number != b.number)
        return a.number < b.number;
    return a.seq < b.seq;
}

}  // namespace

void LuaStateSnapshot::put16(uint16_t value) {
    blob_.push_back(static_cast<uint8_t>(value));
    blob_.push_back(static_cast<uint8_t>(value >> 8));
}

// Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00. The unsigned copy
// keeps the shifts well defined for negative values.
void LuaStateSnapshot::put32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        blob_.push_back(static_cast<uint8_t>(bits >> shift));
}

void LuaStateSnapshot::putDouble(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        blob_.push_back(static_cast<uint8_t>(bits >> shift));
}

// Fills in a word that was reserved with put32(0), once the offset it should hold is known.
// Callers keep offsets and not pointers, since the blob may move in memory as it grows.
void LuaStateSnapshot::patch32(int32_t at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        blob_[static_cast<size_t>(at + i)] = static_cast<uint8_t>(bits >> (8 * i));
}

void LuaStateSnapshot::beginWrite() {
    // These four bytes put the first record at offset 4. No record can therefore start at 0, which
    // leaves 0 free to end the entry lists of tables and functions.
    blob_.assign({'L', 'U', 'A', 'S'});
    written_.clear();
    unorderedKeys_ = 0;
    kestrel::LuaContext& context = script_.getContext();
    context.pushGlobals();
    // Remembered so that writeRef can store the globals table as a single tag. On reading, that
    // tag stands for the globals of the reading context, and their content is not saved.
    globals_ = context.toPointer(-1);
    context.pop(1);
}

// Takes a registry reference first because writeRef works on references, not stack indexes. The
// identities stay known between calls: writing the same table a second time before the next
// beginWrite appends just a reference record, and the offset of that record is returned.
int32_t LuaStateSnapshot::write(LuaState& lua, int index) {
    lua.pushValue(index);
    const int ref = lua.putRegistry();
    try {
        const int32_t offset = writeRef(lua, ref, 0);
        lua.removeRegistry(ref);
        return offset;
    } catch (...) {
        lua.removeRegistry(ref);
        throw;
    }
}

int32_t LuaStateSnapshot::writeRef(LuaState& lua, int ref, int32_t depth) {
    if (depth > MaxDepth)
        throw EngineExternalError(
            "invalid_script_object",
            "Can't save script values nested deeper than " + std::to_string(MaxDepth) + " levels");
    const int32_t offset = end();
    lua.getRegistry(ref);
    const int type = lua.getType(-1);
    // Only these types have an identity. For others it is 0, so equal numbers or strings are
    // written out in full at each use.
    const uintptr_t identity = type == TypeTable || type == TypeFunction || type == TypeUserdata ||
                                       type == TypeLightUserdata
                                   ? lua.toPointer(-1)
                                   : 0;
    auto known = identity ? written_.find(identity) : written_.end();
    switch (type) {
        case TypeNil:
            lua.pop(1);
            put8(TagNil);
            return offset;
        case TypeBoolean:
            put8(TagBoolean);
            put8(lua.toBoolean(-1) ? 1 : 0);
            lua.pop(1);
            return offset;
        case TypeNumber:
            put8(TagNumber);
            putDouble(lua.toNumber(-1));
            lua.pop(1);
            return offset;
        case TypeString: {
            const std::string text = lua.toString(-1).value_or("");
            lua.pop(1);
            if (text.size() > 0xffff)
                throw EngineExternalError("invalid_script_object",
                                          "Can't save a string of more than 65535 bytes");
            put8(TagString);
            put16(static_cast<uint16_t>(text.size()));
            blob_.insert(blob_.end(), text.begin(), text.end());
            return offset;
        }
        case TypeTable:
            lua.pop(1);
            if (identity == globals_) {
                put8(TagGlobals);
            } else if (known != written_.end()) {
                put8(TagTableRef);
                put32(known->second);
            } else {
                // Noted before the content is written, so that a table that holds itself ends:
                // with t at offset 4 and t.me = t, the inner value becomes a reference to 4. Noted
                // afterwards, the recursion would run into the depth limit. Functions need the
                // same order, since an upvalue may be the function itself.
                written_.emplace(identity, offset);
                put8(TagTable);
                writeTable(lua, ref, depth);
            }
            return offset;
        case TypeFunction:
            if (lua.isCFunction(-1)) {
                lua.pop(1);
                throw EngineExternalError("invalid_script_object",
                                          "Can't save C Function. Make a wrapper.");
            }
            lua.pop(1);
            if (known != written_.end()) {
                put8(TagFunctionRef);
                put32(known->second);
            } else {
                written_.emplace(identity, offset);
                put8(TagFunction);
                writeFunction(lua, ref, depth);
            }
            return offset;
        case TypeUserdata:
        case TypeLightUserdata:
            if (known != written_.end()) {
                lua.pop(1);
                put8(TagUserdataRef);
                put32(known->second);
                return offset;
            }
            written_.emplace(identity, offset);
            // The identity is that of the userdata and not of the engine object in it, so two full
            // userdata for one zone give two records with the same id.
            writeUserdata(lua);
            lua.pop(1);
            return offset;
        default: {
            const std::string printed = lua.dumps(-1);
            lua.pop(1);
            throw EngineExternalError("invalid_script_object",
                                      "Can't save unknown script object: " + printed);
        }
    }
}

// Each entry is the offset of the next entry, the offset of the value, the key record and the
// value record; a zero word ends the list. For {a = true} at offset 4, the entry starts at 5, the
// key takes 13 to 16 and the value 17 to 18, so the two words hold 19 and 17, and the closing zero
// stands at 19. Metatables are not stored.
void LuaStateSnapshot::writeTable(LuaState& lua, int ref, int32_t depth) {
    std::vector<Key> keys;
    lua.getRegistry(ref);
    const int table = lua.getAbsIndex(-1);
    lua.pushNil();
    while (lua.next(table)) {
        lua.pop(1);
        Key key{3, 0.0, {}, keys.size(), 0};
        switch (lua.getType(-1)) {
            case TypeBoolean:
                key.rank = 0;
                key.number = lua.toBoolean(-1) ? 1.0 : 0.0;
                break;
            case TypeNumber:
                key.rank = 1;
                key.number = lua.toNumber(-1);
                break;
            case TypeString:
                key.rank = 2;
                key.text = lua.toString(-1).value_or("");
                break;
            default:
                ++unorderedKeys_;
                break;
        }
        // putRegistry takes its value off the stack, so a copy is given to it and the key itself
        // stays for the next traversal step.
        lua.pushValue(-1);
        key.ref = lua.putRegistry();
        keys.push_back(std::move(key));
    }
    lua.pop(1);
    std::sort(keys.begin(), keys.end());
    // Frees the key references on the normal way out and also when writeRef throws from within the
    // loop below.
    struct Release {
        LuaState& lua;
        std::vector<Key>& keys;
        ~Release() {
            for (const Key& key : keys)
                lua.removeRegistry(key.ref);
        }
    } release{lua, keys};
    for (const Key& key : keys) {
        const int32_t entry = end();
        put32(0);
        put32(0);
        writeRef(lua, key.ref, depth + 1);
        lua.getRegistry(ref);
        lua.getRegistry(key.ref);
        // The lookup replaces the key with its value; removing the table beneath leaves the value
        // alone on the stack, and putRegistry takes that too. The stack is thus level again before
        // the recursion.
        lua.getTable(-2);
        lua.remove(-2);
        const int value = lua.putRegistry();
        const int32_t valueAt = end();
        try {
            writeRef(lua, value, depth + 1);
        } catch (...) {
            lua.removeRegistry(value);
            throw;
        }
        lua.removeRegistry(value);
        // Both offsets depend on how long the key and value records turned out, so they can be
        // filled in only now.
        patch32(entry, end());
        patch32(entry + 4, valueAt);
    }
    put32(0);
}

// After the tag come the name's length and bytes, the dump's length and bytes, and then the
// upvalues in order. An upvalue entry is the offset of the next entry and a record; a zero word
// ends the list, at once if there are no upvalues.
void LuaStateSnapshot::writeFunction(LuaState& lua, int ref, int32_t depth) {
    kestrel::LuaContext& context = script_.getContext();
    lua.getRegistry(ref);
    const std::string name = context.getFunctionName(-1);
    const std::unique_ptr<kestrel::LuaChunk> chunk = lua.toChunk(-1);
    std::vector<int> upvalues;
    const int function = lua.getAbsIndex(-1);
    for (int n = 1;; ++n) {
        const int top = lua.getTop();
        lua.getUpValue(function, n);
        // Past the last upvalue nothing is pushed, and the unchanged stack height ends the loop.
        if (lua.getTop() == top)
            break;
        upvalues.push_back(lua.putRegistry());
    }
    lua.pop(1);
    struct Release {
        LuaState& lua;
        std::vector<int>& refs;
        ~Release() {
            for (int r : refs)
                lua.removeRegistry(r);
        }
    } release{lua, upvalues};
    // The name is just a label, so a long one is cut to what 16 bits can count, where a string
    // value of that size is refused.
    const size_t nameLength = std::min<size_t>(name.size(), 0xffff);
    put16(static_cast<uint16_t>(nameLength));
    blob_.insert(blob_.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(nameLength));
    put32(static_cast<int32_t>(chunk->getLength()));
    blob_.insert(blob_.end(), chunk->bytes().begin(), chunk->bytes().end());
    for (int upvalue : upvalues) {
        const int32_t entry = end();
        put32(0);
        writeRef(lua, upvalue, depth + 1);
        patch32(entry, end());
    }
    put32(0);
}

// Expects the value on top of the stack and leaves it there for the caller to pop. The lookups are
// tried in turn, null meaning another kind. The kind and id are what pushObject later uses to find
// the object, as a pointer would mean nothing in a restored engine.
void LuaStateSnapshot::writeUserdata(LuaState& lua) {
    IScriptSnapshotSaver& saver = script_.snapshotSaver();
    int16_t kind = 0;
    int32_t id = 0;
    if (EngineZone* zone = ZoneOfValue(lua, -1)) {
        kind = KindZone;
        id = saver.getZoneID(zone);
    } else if (SpecialGeneratorState* generator = SpecialGenOfValue(lua, -1)) {
        kind = KindSpecialGen;
        id = script_.engine().field().specialGeneration().getGeneratorIndex(*generator);
        if (id < 0)
            throw EngineExternalError("invalid_userdata_object",
                                      "Can't save unknown userdata object: " + lua.dumps(-1));
    } else if (Wave* wave = WaveOfValue(lua, -1)) {
        const std::vector<Wave*>& waves = script_.engine().level()->getWaves();
        kind = KindWave;
        id = static_cast<int32_t>(std::find(waves.begin(), waves.end(), wave) - waves.begin());
    } else if (ScriptTrigger* trigger = TriggerOfValue(lua, -1)) {
        kind = KindTrigger;
        id = script_.getTriggerID(trigger);
    } else if (GoalTask* task = TaskOfValue(lua, -1)) {
        kind = KindTask;
        id = saver.getTaskID(task);
    } else if (Decor* decor = DecorOfValue(lua, -1)) {
        kind = KindDecor;
        id = saver.getDecorID(decor);
    } else {
        throw EngineExternalError("invalid_userdata_object",
                                  "Can't save unknown userdata object: " + lua.dumps(-1));
    }
    put8(TagUserdata);
    put16(static_cast<uint16_t>(kind));
    put32(id);
}

void LuaStateSnapshot::beginRead(std::vector<uint8_t> blob) {
    blob_ = std::move(blob);
    read_.clear();
    readRefs_.clear();
}

// Also frees what a load that threw had collected so far. A value that load pushed stays alive
// through the stack. The offset map has to go too, because its references are no longer valid.
void LuaStateSnapshot::endRead(LuaState& lua) {
    for (int ref : readRefs_)
        lua.removeRegistry(ref);
    readRefs_.clear();
    read_.clear();
}

void LuaStateSnapshot::load(LuaState& lua, int32_t offset) {
    lua.getRegistry(loadRef(lua, offset, 0));
}

// Every read of the blob's bytes passes through here first. Offsets below 4 would fall into the
// header, and a negative n can come from a damaged length. The sum is taken in 64 bits: 2147483647
// + 4 would overflow in 32 and could slip past the test.
void LuaStateSnapshot::need(int32_t pos, int32_t n) const {
    if (pos < 4 || n < 0 || static_cast<int64_t>(pos) + n > static_cast<int64_t>(blob_.size()))
        invalid("Lua state record runs past the end of the blob" + at(pos));
}

uint8_t LuaStateSnapshot::get8(int32_t pos) const {
    need(pos, 1);
    return blob_[static_cast<size_t>(pos)];
}

uint16_t LuaStateSnapshot::get16(int32_t pos) const {
    need(pos, 2);
    const size_t p = static_cast<size_t>(pos);
    return static_cast<uint16_t>(blob_[p] | (blob_[p + 1] << 8));
}

int32_t LuaStateSnapshot::get32(int32_t pos) const {
    need(pos, 4);
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | blob_[static_cast<size_t>(pos + i)];
    return static_cast<int32_t>(bits);
}

double LuaStateSnapshot::getDouble(int32_t pos) const {
    need(pos, 8);
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | blob_[static_cast<size_t>(pos + i)];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Returns a registry reference to the value recorded at the offset and leaves the stack as it
// found it. A record is built once; later calls with its offset get the same reference, so two
// fields that shared a table share it again. The reference belongs to readRefs_, and callers must
// not release it.
int LuaStateSnapshot::loadRef(LuaState& lua, int32_t offset, int32_t depth) {
    if (auto known = read_.find(offset); known != read_.end())
        return known->second;
    if (depth > MaxDepth)
        invalid("Lua state nests deeper than " + std::to_string(MaxDepth) + " levels" + at(offset));
    const uint8_t tag = get8(offset);
    const int32_t pos = offset + 1;
    switch (tag) {
        case TagNil:
            lua.pushNil();
            break;
        case TagBoolean:
            lua.pushBoolean(get8(pos) != 0);
            break;
        case TagNumber:
            lua.pushNumber(getDouble(pos));
            break;
        case TagString: {
            const uint16_t length = get16(pos);
            need(pos + 2, length);
            const auto* bytes = reinterpret_cast<const char*>(blob_.data()) + pos + 2;
            lua.pushString(std::string(bytes, length));
            break;
        }
        case TagTableRef:
        case TagFunctionRef:
        case TagUserdataRef: {
            // Only an earlier record of the matching kind, so a chain of references ends.
            const int32_t target = get32(pos);
            const uint8_t wanted = tag == TagTableRef      ? TagTable
                                   : tag == TagFunctionRef ? TagFunction
                                                           : TagUserdata;
            if (target < 4 || target >= offset || get8(target) != wanted)
                invalid("Lua state reference to " + std::to_string(target) + " is no earlier " +
                        "record of its kind" + at(offset));
            const int ref = loadRef(lua, target, depth + 1);
            // The target's reference is filed under this offset as well but not added to
            // readRefs_, which would make endRead release it twice. If load began at a later
            // record, the target may not be built yet, and loadRef builds it now.
            read_.emplace(offset, ref);
            return ref;
        }
        case TagTable: {
            lua.createTable();
            const int ref = lua.putRegistry();
            readRefs_.push_back(ref);
            // Filed before the entries are read, so that a reference back to this table finds it,
            // still partly filled, instead of building it again.
            read_.emplace(offset, ref);
            loadTable(lua, ref, pos, depth);
            return ref;
        }
        case TagFunction:
            return loadFunction(lua, offset, pos, depth);
        case TagUserdata:
            pushObject(lua, static_cast<int16_t>(get16(pos)), get32(pos + 2));
            break;
        case TagGlobals:
            script_.getContext().pushGlobals();
            break;
        default:
            invalid("Unknown record tag " + std::to_string(tag) + at(offset));
    }
    const int ref = lua.putRegistry();
    readRefs_.push_back(ref);
    read_.emplace(offset, ref);
    return ref;
}

void LuaStateSnapshot::loadTable(LuaState& lua, int ref, int32_t pos, int32_t depth) {
    for (int32_t entry = pos;;) {
        const int32_t next = get32(entry);
        if (next == 0)
            return;
        // The key follows the two words and comes before the value; the next entry follows
        // both, so the walk moves forward only.
        const int32_t valueAt = get32(entry + 4);
        if (valueAt <= entry + 8 || next <= valueAt)
            invalid("Lua state table entry links backwards" + at(entry));
        // Key and value are held as references until both are built, so nested tables don't pile
        // up on the Lua stack.
        const int key = loadRef(lua, entry + 8, depth + 1);
        const int value = loadRef(lua, valueAt, depth + 1);
        lua.getRegistry(ref);
        lua.getRegistry(key);
        const int type = lua.getType(-1);
        // Lua raises an error of its own for such a key; checking first reports it as a damaged
        // blob. NaN is the one number that differs from itself.
        if (type == TypeNil || (type == TypeNumber && lua.toNumber(-1) != lua.toNumber(-1)))
            invalid("Lua state table key is nil or NaN" + at(entry));
        lua.getRegistry(value);
        lua.setTable(-3);
        lua.pop(1);
        entry = next;
    }
}

int LuaStateSnapshot::loadFunction(LuaState& lua, int32_t offset, int32_t pos, int32_t depth) {
    const uint16_t nameLength = get16(pos);
    need(pos + 2, nameLength);
    const std::string name(reinterpret_cast<const char*>(blob_.data()) + pos + 2, nameLength);
    pos += 2 + nameLength;
    const int32_t size = get32(pos);
    pos += 4;
    // Must come before the dump is touched: it rejects a negative size and one that runs past the
    // end. A size of 0 passes here and is caught below before dump[0] is read.
    need(pos, size);
    const uint8_t* dump = blob_.data() + pos;
    // A dump is not verified by the interpreter: only this process's own dumps load.
    if (size == 0 || dump[0] != DumpSignature || !kestrel::LuaChunk::IsOwnDump(dump, size))
        throw EngineExternalError("foreign_script_state",
                                  "Lua state holds the function " + name +
                                      ", which this process did not write; its script state "
                                      "cannot be restored from this snapshot");
    try {
        lua.loadNamedBuffer(name, dump, static_cast<size_t>(size));
    } catch (const kestrel::LuaError& e) {
        invalid(std::string("Lua state function does not load: ") + e.what() + at(offset));
    }
    const int ref = lua.putRegistry();
    readRefs_.push_back(ref);
    // Filed ahead of the upvalues, as one of them may refer back to this function.
    read_.emplace(offset, ref);
    pos += size;
    for (int n = 1;; ++n) {
        const int32_t next = get32(pos);
        if (next == 0)
            return ref;
        if (next <= pos + 4)
            invalid("Lua state upvalue links backwards" + at(pos));
        const int value = loadRef(lua, pos + 4, depth + 1);
        lua.getRegistry(ref);
        lua.getRegistry(value);
        // On success Lua takes the value off the stack. When the function has no upvalue n the
        // value stays and is popped here; the pop after that removes the function.
        if (!lua.setUpValue(-2, n))
            lua.pop(1);
        lua.pop(1);
        pos = next;
    }
}

// The counterpart of writeUserdata: finds the object by kind and id in the restored engine or the
// snapshot loader and pushes one userdata for it.
void LuaStateSnapshot::pushObject(LuaState& lua, int16_t kind, int32_t id) {
    IScriptSnapshotLoader& loader = script_.snapshotLoader();
    switch (kind) {
        case KindZone: {
            EngineZone* zone = loader.getZone(id);
            if (!zone)
                invalid("Lua state names zone " + std::to_string(id) +
                        ", which the snapshot does not hold");
            PushZone(lua, zone);
            return;
        }
        case KindSpecialGen: {
            SpecialGeneratorState* generator =
                script_.engine().field().specialGeneration().getByIndex(id);
            if (!generator)
                invalid("Lua state names special generator " + std::to_string(id) +
                        ", which the field does not hold");
            PushSpecialGen(lua, generator);
            return;
        }
        case KindWave: {
            const Level* level = script_.engine().level();
            // The sign is tested before the cast, which would turn -1 into a huge index. With
            // three waves, ids 0 to 2 are accepted.
            if (!level || id < 0 || static_cast<size_t>(id) >= level->getWaves().size())
                invalid("Lua state names wave " + std::to_string(id) +
                        ", which the level does not have");
            PushWave(lua, level->getWaves()[static_cast<size_t>(id)]);
            return;
        }
        case KindTrigger:
            PushTrigger(lua, script_.getTrigger(id));
            return;
        case KindTask: {
            GoalTask* task = loader.getTask(id);
            // Only a positive id must name a task; for 0 or less a null result is handed on to
            // PushTask. Decors follow the same rule.
            if (!task && id > 0)
                invalid("Lua state names task " + std::to_string(id) +
                        ", which the snapshot does not hold");
            PushTask(lua, task);
            return;
        }
        case KindDecor: {
            Decor* decor = loader.getDecor(id);
            if (!decor && id > 0)
                invalid("Lua state names decor " + std::to_string(id) +
                        ", which the snapshot does not hold");
            PushDecor(lua, decor);
            return;
        }
        default:
            throw EngineExternalError("invalid_ud_in_lua", "Unknown userdata object in lua state");
    }
}

}  // namespace match3
