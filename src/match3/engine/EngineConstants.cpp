/*
 * Turns the configuration value into integers, patterns, sequences and drag tables, and stops at
 * the first violation with an Error. For each kind a static table pairs entry names with fields:
 * parseData walks the section, checkNew finds the field and refuses unknown or repeated names, the
 * require helpers check the value, and checkAllMet reports what was left out. Integers are read
 * first, and the drag tables are solved last, once the range and timeline checks have passed. The
 * name tables are shared by all records, while the progress of a parse lives in parseData's local
 * variables.
 */
#include "match3/engine/EngineConstants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "match3/engine/math/CellOffset.h"
#include "match3/engine/math/CellsPattern.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/NukePattern.h"

namespace match3 {

using kestrel::Error;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// The static table of entry names: one list per kind, in declaration order, each entry with
// the field it fills; a name index per kind for the lookups.
template <class Field>
struct EntryTable {
    // The field is a pointer to member, so one static table can fill any EngineConstants record.
    // The name views a string literal made by the entry macro and therefore stays valid for the
    // life of the process.
    struct Entry {
        std::string_view name;
        Field EngineConstants::*field;
    };
    std::vector<Entry> entries;

    explicit EntryTable(std::vector<Entry> list) : entries(std::move(list)) {}

    // The entry's position, or -1. A configuration usually lists the entries in declaration
    // order, so the one after the last found (next) is tried before the index.
    int find(std::string_view name, size_t& next) const {
        // The position after the last hit is compared first, so a list in declaration order never
        // builds or searches the index. After entry 4 is found, next is 5; if entry 9 then comes
        // instead, the index finds it and next becomes 10. A failed lookup leaves next unchanged.
        if (next < entries.size() && entries[next].name == name)
            return static_cast<int>(next++);
        // The tables are shared statics and find is const, so parses on different threads may
        // arrive here together. call_once lets one of them build the index while the others wait.
        std::call_once(indexed_, [this] {
            index_.reserve(entries.size());
            for (size_t i = 0; i < entries.size(); ++i)
                index_.emplace_back(entries[i].name, i);
            std::sort(index_.begin(), index_.end());
        });
        const auto it = std::lower_bound(index_.begin(), index_.end(), name,
                                         [](const std::pair<std::string_view, size_t>& e,
                                            std::string_view n) { return e.first < n; });
        // lower_bound gives the first name not less than the one sought, which may be a different
        // name or the end, so equality still has to be tested.
        if (it == index_.end() || it->first != name)
            return -1;
        next = it->second + 1;
        return static_cast<int>(it->second);
    }

private:
    // The names with their positions, sorted by name when a lookup first needs them: the
    // table never changes, so a sorted list serves the lookups without a tree node per name.
    mutable std::once_flag indexed_;
    mutable std::vector<std::pair<std::string_view, size_t>> index_;
};

const EntryTable<int32_t>& intEntries() {
// The macro turns each listed name into both the configuration key and the field it fills, so a
// name added to a list in the header gains a field, a key and the duty to be configured. It stays
// defined until sequenceEntries ends, so the four table functions must remain in this stretch of
// the file.
#define MATCH3_CONSTANT_ENTRY(name) {#name, &EngineConstants::name},
    static const EntryTable<int32_t> table({MATCH3_ENGINE_INT_CONSTANTS(MATCH3_CONSTANT_ENTRY)});
    return table;
}

const EntryTable<std::unique_ptr<ExplosionPattern>>& explosionEntries() {
    static const EntryTable<std::unique_ptr<ExplosionPattern>> table(
        {MATCH3_ENGINE_EXPLOSIONS(MATCH3_CONSTANT_ENTRY)});
    return table;
}

const EntryTable<std::unique_ptr<NukePattern>>& nukeEntries() {
    static const EntryTable<std::unique_ptr<NukePattern>> table(
        {MATCH3_ENGINE_NUKES(MATCH3_CONSTANT_ENTRY)});
    return table;
}

const EntryTable<Sequence>& sequenceEntries() {
    static const EntryTable<Sequence> table({MATCH3_ENGINE_SEQUENCES(MATCH3_CONSTANT_ENTRY)});
    return table;
#undef MATCH3_CONSTANT_ENTRY
}

// The default tail closes the quote that the text in what leaves open: "Invalid key '" with the
// name Foo gives "Invalid key 'Foo'". Callers that say more after the name pass a tail that begins
// with the closing quote.
[[noreturn]] void fail(const char* what, std::string_view name, const char* tail = "'") {
    std::string message = what;
    message.append(name).append(tail);
    throw Error(message);
}

[[noreturn]] void invalidValue(std::string_view key, const char* expected) {
    fail("invalid value for '", key, (std::string("': expected ") + expected).c_str());
}

// A number without fraction inside the signed 32-bit range.
int32_t requireInt(const Value* value, std::string_view key) {
    if (!value || !value->isNumber())
        invalidValue(key, "int");
    const double d = value->asNumber();
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused as well. It must come before the cast, because converting a double outside the
    // range to int32_t is undefined. 12.0 passes as 12, while 12.5 fails on trunc.
    if (!(d >= -2147483648.0 && d <= 2147483647.0) || std::trunc(d) != d)
        invalidValue(key, "int");
    return static_cast<int32_t>(d);
}

// A map; an empty list also counts, since the script side converts an empty table to one.
const Record& requireRecord(const Value* value, std::string_view key) {
    static const Record empty;
    if (value && value->isArray() && value->asArray()->empty())
        return empty;
    if (!value || !value->isRecord())
        invalidValue(key, "Object");
    return *value->asRecord();
}

const ValueArray& requireArray(const Value* value, std::string_view key) {
    if (!value || !value->isArray())
        invalidValue(key, "Array");
    return *value->asArray();
}

const std::string& requireString(const Value* value, std::string_view key) {
    if (!value || !value->isString())
        invalidValue(key, "String");
    return value->asString();
}

// A member of the configuration; absent (or null) behaves as an empty map.
const Record& section(const Record& data, std::string_view key) {
    // Returned by reference, so the empty map has to be static to outlive the call. A missing
    // section is not an error here; checkAllMet then reports the first entry of that kind as
    // missing.
    static const Record empty;
    const Value* v = data.find(key);
    if (!v || v->isNullish())
        return empty;
    return requireRecord(v, key);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A centred explosion grid: "." empty, "*" struck; odd numbers of lines and columns.
std::shared_ptr<const CellsPattern> parseExplosionGrid(std::string_view text,
                                                       std::string_view name) {
    // The struck cells by line and column, centred once the grid's size is known.
    std::vector<std::pair<int32_t, int32_t>> struck;
    int32_t lines = 0;
    size_t columns = 0;
    size_t start = 0;
    // The comparison includes text.size() so that the last line is read without a newline after
    // it. A text that ends in a newline yields one more empty line, which is skipped as blank.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        bool blank = true;
        for (char c : line)
            blank = blank && isBlank(c);
        if (blank)
            continue;
        size_t cells = 0;
        for (char c : line) {
            if (c == ' ' || c == '\t' || c == '\r')
                continue;
            if (c != '.' && c != '*')
                fail("Invalid character in explosion pattern '", name);
            // The column is the count of grid characters so far, not the position in the text, so
            // spaces and tabs may be used to indent or separate cells.
            if (c == '*')
                struck.emplace_back(lines, static_cast<int32_t>(cells));
            ++cells;
        }
        // An odd width is needed for a middle column. Blank lines never get here, and the first
        // line with cells sets the width that the later ones must repeat.
        if (cells % 2 == 0)
            fail("Even number of columns in explosion pattern for '", name);
        if (lines > 0 && cells != columns)
            fail("Different number of columns in explosion pattern for '", name);
        columns = cells;
        ++lines;
    }
    // This also refuses a text made only of blank lines, since 0 is even, so columns is at least 1
    // below.
    if (lines % 2 == 0)
        fail("Even number of lines in explosion pattern for '", name);
    // Moves the origin to the middle cell. In a grid of 3 by 3 both shifts are 1, so a star in the
    // top line's middle column, recorded as (0, 1), becomes offset (-1, 0), and the centre star
    // (1, 1) becomes (0, 0).
    const int32_t rowShift = (lines - 1) / 2;
    const auto columnShift = static_cast<int32_t>((columns - 1) / 2);
    std::vector<const CellOffset*> offsets;
    offsets.reserve(struck.size());
    for (const auto& [row, column] : struck)
        offsets.push_back(CellOffset::Get(row - rowShift, column - columnShift));
    return std::make_shared<const CellsPattern>(std::move(offsets));
}

// Offsets of each key character of a nuke pattern, uncentred, in reading order.
std::map<char, std::vector<const CellOffset*>> parseNukeGroups(std::string_view text) {
    std::map<char, std::vector<const CellOffset*>> groups;
    int32_t row = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Skips a whole run of line ends, so "\r\n" and empty lines do not count as rows. For
        // "AB", an empty line and "BA", A gets (0, 0) and (1, 1), and B gets (0, 1) and (1, 0).
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
            ++i;
        int32_t column = 0;
        for (; i < text.size() && text[i] != '\r' && text[i] != '\n'; ++i) {
            if (text[i] == ' ' || text[i] == '\t')
                continue;
            groups[text[i]].push_back(CellOffset::Get(row, column));
            ++column;
        }
        // A line of only spaces or tabs has no cells and does not advance the row either.
        if (column > 0)
            ++row;
    }
    return groups;
}

// Integer entries that are not durations: counts and the two physical inputs of the fall.
bool isDuration(std::string_view name) {
    // An integer entry not named here is treated as a duration and refused when negative, so a new
    // count or physical value that may be negative has to be added to this list.
    static const std::string_view others[] = {
        "ReshuffleSelections",      "ReshuffleAttempts",    "ReshuffleVisualAttempts", "MaxRolls",
        "MaxConsistentRepairTiles", "ChipFallAcceleration", "ChipFallTerminalVelocity"};
    for (std::string_view other : others)
        if (other == name)
            return false;
    return true;
}

// Every duration is added to the engine's clock; one below 0 would schedule behind it.
int32_t checkDuration(int32_t ticks, std::string_view key, std::string_view owner) {
    // The owner is empty for the integer entries and otherwise names the explosion, nuke or
    // sequence. A time of -5 in Bomb reads "Invalid value for 'time' of 'Bomb': a duration must be
    // 0 or more ticks, not -5".
    if (ticks < 0) {
        std::string message = "Invalid value for '";
        message.append(key).append("'");
        if (!owner.empty())
            message.append(" of '").append(owner).append("'");
        message.append(": a duration must be 0 or more ticks, not ").append(std::to_string(ticks));
        throw Error(message);
    }
    return ticks;
}

int32_t requireDuration(const Value* value, std::string_view key, std::string_view owner) {
    return checkDuration(requireInt(value, key), key, owner);
}

template <class Field>
void checkNew(const EntryTable<Field>& table, std::vector<bool>& met, std::string_view name,
              const char* invalid, const char* duplicate, size_t& next, int& index) {
    // The name is settled before the caller looks at its value, so an unknown or repeated name is
    // reported even if its value is also wrong. The index is tested for -1 before it is used on
    // met, which must have one flag per table entry.
    index = table.find(name, next);
    if (index < 0)
        fail(invalid, name);
    if (met[static_cast<size_t>(index)])
        fail(duplicate, name);
    met[static_cast<size_t>(index)] = true;
}

template <class Field>
void checkAllMet(const EntryTable<Field>& table, const std::vector<bool>& met,
                 const char* missing) {
    // Runs in declaration order, so of several missing entries the one declared first is named.
    for (size_t i = 0; i < met.size(); ++i)
        if (!met[i])
            fail(missing, table.entries[i].name);
}

}  // namespace

EngineConstants::EngineConstants() {
    intEntries();
}

EngineConstants::~EngineConstants() = default;

void EngineConstants::parseData(const Value& data) {
    static const Record empty;
    // A value that is not a map counts as an empty one, and the parse then fails with "Missing key
    // 'SwapTime'", the first integer entry.
    const Record& root = data.isRecord() ? *data.asRecord() : empty;

    const auto& ints = intEntries();
    std::vector<bool> met(ints.entries.size());
    size_t next = 0;
    for (const auto& [key, value] : section(root, "params")) {
        int index;
        checkNew(ints, met, key, "Invalid key '", "Duplicate key '", next, index);
        this->*(ints.entries[static_cast<size_t>(index)].field) = requireInt(&value, key);
    }
    checkAllMet(ints, met, "Missing key '");
    // Runs after checkAllMet because an entry that was never filled still holds the negative
    // Unparsed value and would be reported as a bad duration instead of a missing key.
    for (const auto& entry : ints.entries) {
        if (isDuration(entry.name))
            checkDuration(this->*(entry.field), entry.name, {});
    }

    const auto& explosions = explosionEntries();
    // The flags are resized and cleared for the new table, and next goes back to 0, since a
    // position in the previous table means nothing in this one.
    met.assign(explosions.entries.size(), false);
    next = 0;
    for (const auto& [name, value] : section(root, "explosions")) {
        int index;
        checkNew(explosions, met, name, "Invalid explosion '", "Duplicate explosion '", next,
                 index);
        auto& field = this->*(explosions.entries[static_cast<size_t>(index)].field);
        field = std::make_unique<ExplosionPattern>(name);
        for (const Value& wave : requireArray(&value, name)) {
            const Record& w = requireRecord(&wave, name);
            const int32_t time = requireDuration(w.find("time"), "time", name);
            const Value* pattern = w.find("pattern");
            std::string_view text;
            if (pattern && !pattern->isNullish())
                text = requireString(pattern, "pattern");
            // A wave whose pattern is absent, null or empty is still added, with its time and no
            // cells, so the number of waves matches the configuration.
            field->addWave(time, text.empty() ? nullptr : parseExplosionGrid(text, name));
        }
    }
    checkAllMet(explosions, met, "Missing explosion '");

    const auto& nukes = nukeEntries();
    met.assign(nukes.entries.size(), false);
    next = 0;
    for (const auto& [name, value] : section(root, "nukes")) {
        int index;
        checkNew(nukes, met, name, "Invalid nuke '", "Duplicate nuke '", next, index);
        const Record& nuke = requireRecord(&value, name);
        const auto groups = parseNukeGroups(requireString(nuke.find("pattern"), "pattern"));
        ExplosionPattern base(name);
        for (const Value& wave : requireArray(nuke.find("waves"), "waves")) {
            const Record& w = requireRecord(&wave, "waves");
            const std::string& key = requireString(w.find("key"), "key");
            const int32_t time = requireDuration(w.find("time"), "time", name);
            std::vector<const CellOffset*> cells;
            // Groups are keyed by single characters, so a longer or empty key, or a character that
            // the pattern does not contain, gives a wave without cells rather than an error.
            if (key.size() == 1) {
                auto it = groups.find(key[0]);
                // The group is copied, not moved, because several waves may name the same key.
                // Only this local copy is moved into the pattern below.
                if (it != groups.end())
                    cells = it->second;
            }
            base.addWave(time, cells.empty()
                                   ? nullptr
                                   : std::make_shared<const CellsPattern>(std::move(cells)));
        }
        // The nuke is made from base once all its waves are in, so the field is set only after the
        // whole entry has been read.
        this->*(nukes.entries[static_cast<size_t>(index)].field) = NukePattern::make(base);
    }
    checkAllMet(nukes, met, "Missing nuke '");

    const auto& sequences = sequenceEntries();
    met.assign(sequences.entries.size(), false);
    next = 0;
    for (const auto& [name, value] : section(root, "sequences")) {
        int index;
        checkNew(sequences, met, name, "Invalid sequence '", "Duplicate sequence '", next, index);
        const Record& s = requireRecord(&value, name);
        const int32_t start = requireDuration(s.find("start"), "start", name);
        const int32_t finish = requireDuration(s.find("finish"), "finish", name);
        const int32_t steps = requireInt(s.find("steps"), "steps");
        // Checked before solve, which would store a point for each step: 4096 steps pass and 4097
        // fail.
        if (steps > MaxSequenceSteps)
            fail("Too many steps in sequence '", name,
                 ("' (at most " + std::to_string(MaxSequenceSteps) + ")").c_str());
        (this->*(sequences.entries[static_cast<size_t>(index)].field)).solve(start, finish, steps);
    }
    checkAllMet(sequences, met, "Missing sequence '");

    // The searches of the two tables only terminate meaningfully inside these ranges.
    if (ChipFallAcceleration <= 0)
        throw Error(
            "Invalid value for 'ChipFallAcceleration': the fall needs an acceleration above 0");
    if (ChipFallTerminalVelocity <= VelocityDivisor)
        throw Error(
            "Invalid value for 'ChipFallTerminalVelocity': the fall needs a terminal velocity "
            "above "
            "10000 (one cell per second)");
    // Divided by 10000 for the solver below, the accepted times lie strictly between 0 and 1: 1
    // gives 0.0001 and 9999 gives 0.9999.
    if (ArrowMinTravelTime <= 0 || ArrowMinTravelTime >= TicksPerSec)
        throw Error(
            "Invalid value for 'ArrowMinTravelTime': the arrow needs a minimum time of 1 to 9999 "
            "ticks");
    checkMechanismTimelines();
    // Both solves come after every check above, as they take their inputs straight from the parsed
    // integers. The division by 10000.0 is done in floating point and keeps the fraction: an
    // acceleration of 25000 is passed as 2.5.
    ChipFallDragEq.unsafeSolve(ChipFallAcceleration / 10000.0, ChipFallTerminalVelocity / 10000.0,
                               1, MoveSamples, TicksPerSec, VelocityDivisor);
    LineArrowDragEq.unsafeSolve(ArrowMaxTravelTime / 10000.0, ArrowMinTravelTime / 10000.0,
                                TimedSamples, TicksPerSec);
}

// The dogs' and magnets' timelines queue their later steps from these values: an eaten link
// must have left its cell by the end of its feeding and not be destroyed before the feeding's
// middle, a bite is counted inside its feeding, a bump's next try follows its hit, and a
// step's change of cell comes before the next step.
void EngineConstants::checkMechanismTimelines() const {
    const auto range = [](int32_t low, int32_t high) {
        return " (" + std::to_string(low) + " to " + std::to_string(high) + " ticks)";
    };
    // One destroy time serves both kinds of feeding, so it must reach the later of the two middles
    // and stay below the earlier of the two ends. With feedings of 1000 and 600 ticks the limits
    // are 500 and 600, so 500 to 599 is accepted. With 1000 and 400 they are 500 and 400, and no
    // value can pass.
    const int32_t shortestFeed = std::min(DogFeedTime, DogFeedTimeFirst);
    const int32_t halfFeed = std::max(DogFeedTime / 2, DogFeedTimeFirst / 2);
    if (DogSausageDestroyTime < halfFeed || DogSausageDestroyTime >= shortestFeed)
        throw Error(
            "Invalid value for 'DogSausageDestroyTime': an eaten sausage must decay "
            "between the middle and the end of every feeding" +
            range(halfFeed, shortestFeed - 1));
    // The end of the shorter feeding itself is still allowed here, unlike for the sausage. The
    // lower bound of 0 needs no test, since parseData has already refused negative durations.
    if (DogScoreToFeedEndTime > shortestFeed)
        throw Error(
            "Invalid value for 'DogScoreToFeedEndTime': a bite must be counted within "
            "its feeding" +
            range(0, shortestFeed));
    // Equal times are accepted, so the next try may fall on the same tick as the hit.
    if (MagnetBumpTime < MagnetBumpDelay)
        throw Error(
            "Invalid value for 'MagnetBumpTime': the next try must follow the bump's hit "
            "(at least 'MagnetBumpDelay', " +
            std::to_string(MagnetBumpDelay) + " ticks)");
    // Equality is refused here: with a MagnetMoveTime of 2000 the latest accepted change of cell
    // is at 1999.
    if (MagnetChangeCellTime >= MagnetMoveTime)
        throw Error(
            "Invalid value for 'MagnetChangeCellTime': a step must change cell before the "
            "next step (below 'MagnetMoveTime', " +
            std::to_string(MagnetMoveTime) + " ticks)");
}

}  // namespace match3
