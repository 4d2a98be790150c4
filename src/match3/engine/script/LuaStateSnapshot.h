#pragma once
// The "LUAS" blob of a level script's snapshot: every Lua value the saved globals and the
// triggers hold, in one typed, self-referencing encoding (all numbers little-endian, every
// offset absolute from the blob's first byte, after the four bytes "LUAS"). Tables, functions
// and userdata are written once and referred to by offset afterwards, so shared values and
// cycles come back shared. Functions travel as the Lua library's dump, with their upvalues by
// value.
//
// The blob is outside input when it is read: every offset is checked against the blob, a
// reference must point at an earlier record of its kind, the links of a table's entries and a
// function's upvalues move forward only, nesting is bounded, and a function loads only from a
// dump this process made (a snapshot written by another process fails, naming the function).
// Values are held in the Lua registry rather than on the stack, so deep structures need no
// more stack than flat ones.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrel {
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;

class LuaStateSnapshot {
public:
    static constexpr int32_t MaxDepth = 200;
    // Userdata kinds of the blob.
    static constexpr int16_t KindZone = 0;
    static constexpr int16_t KindSpecialGen = 1;
    static constexpr int16_t KindWave = 2;
    static constexpr int16_t KindTrigger = 3;
    static constexpr int16_t KindTask = 4;
    static constexpr int16_t KindDecor = 5;

    explicit LuaStateSnapshot(EngineScript& script) : script_(script) {}
    LuaStateSnapshot(const LuaStateSnapshot&) = delete;
    LuaStateSnapshot& operator=(const LuaStateSnapshot&) = delete;

    // Empties the blob to "LUAS" and forgets every written value.
    void beginWrite();
    // Writes the value at the index of the main state as a record; its offset.
    int32_t write(kestrel::LuaState& lua, int index);
    const std::vector<uint8_t>& blob() const { return blob_; }
    // Keys of the last write that are tables, functions or userdata: the blob lists those in
    // the interpreter's traversal order, so only a state without them writes the same bytes
    // after it was read.
    int32_t unorderedKeys() const { return unorderedKeys_; }

    // Takes the blob to read and forgets every value read before.
    void beginRead(std::vector<uint8_t> blob);
    // Pushes the value of the record at the offset onto the main state.
    void load(kestrel::LuaState& lua, int32_t offset);
    // Releases the registry entries of the values read.
    void endRead(kestrel::LuaState& lua);

private:
    int32_t writeRef(kestrel::LuaState& lua, int ref, int32_t depth);
    void writeTable(kestrel::LuaState& lua, int ref, int32_t depth);
    void writeFunction(kestrel::LuaState& lua, int ref, int32_t depth);
    void writeUserdata(kestrel::LuaState& lua);
    void put8(uint8_t value) { blob_.push_back(value); }
    void put16(uint16_t value);
    void put32(int32_t value);
    void putDouble(double value);
    void patch32(int32_t at, int32_t value);
    int32_t end() const { return static_cast<int32_t>(blob_.size()); }

    int loadRef(kestrel::LuaState& lua, int32_t offset, int32_t depth);
    void loadTable(kestrel::LuaState& lua, int ref, int32_t pos, int32_t depth);
    int loadFunction(kestrel::LuaState& lua, int32_t offset, int32_t pos, int32_t depth);
    void pushObject(kestrel::LuaState& lua, int16_t kind, int32_t id);
    // Checks that n bytes lie at pos.
    void need(int32_t pos, int32_t n) const;
    uint8_t get8(int32_t pos) const;
    uint16_t get16(int32_t pos) const;
    int32_t get32(int32_t pos) const;
    double getDouble(int32_t pos) const;

    EngineScript& script_;
    std::vector<uint8_t> blob_;
    // Written values by identity, and the globals table's identity.
    std::unordered_map<uintptr_t, int32_t> written_;
    uintptr_t globals_ = 0;
    int32_t unorderedKeys_ = 0;
    // Read values by record offset: their registry entries.
    std::unordered_map<int32_t, int> read_;
    std::vector<int> readRefs_;
};

}  // namespace match3
