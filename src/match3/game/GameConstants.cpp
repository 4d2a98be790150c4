/*
 * Turns the configuration module into a checked record of board tunables. parseData lets the base
 * class fill the declared keys, checks the values that need a range, then reads the blast
 * patterns, derives the rotated and doubled ones, and finally fills the colour tables. Names in
 * the module are matched to fields through small tables of member pointers, and whatever does not
 * fit is raised as a KestrelError carrying the offending key or value.
 */
#include "match3/game/GameConstants.h"

#include <cmath>
#include <string_view>

#include "error/KestrelError.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "utils/ObjectUtil.h"

namespace match3 {
namespace {

using kestrel::ObjectUtil;

// The list under `key`, or an empty one when the module gives none.
const kestrel::ValueArray& List(const kestrel::Record& data, std::string_view key) {
    // Static because the function returns a reference, which must stay valid after the call when
    // the key is absent.
    static const kestrel::ValueArray None;
    if (!data.has(key))
        return None;
    return *ObjectUtil::RequireArray(data, key);
}

const kestrel::Record& Entry(const kestrel::Value& entry, std::string_view list) {
    if (!entry.isRecord())
        throw kestrel::KestrelError("invalid_entry",
                                    "An entry of '$(list)' is not a table but $(type)",
                                    std::make_shared<kestrel::Record>(kestrel::Record{
                                        {"list", std::string(list)}, {"type", entry.typeName()}}));
    return *entry.asRecord();
}

// Later stages divide by these or loop on them: each must be above 0 (and finite).
void RequirePositive(std::string_view key, double value) {
    // Written as a negated test so that NaN, for which value > 0 is false, is refused too.
    if (!(value > 0 && std::isfinite(value)))
        throw kestrel::KestrelError("bad_tunable", "Tunable '$(key)' must be above 0, not $(value)",
                                    std::make_shared<kestrel::Record>(kestrel::Record{
                                        {"key", std::string(key)}, {"value", value}}));
}

// 0 is allowed: it means "never" where a tunable counts turns between events.
void RequireNotNegative(std::string_view key, int32_t value) {
    if (value < 0)
        throw kestrel::KestrelError("bad_tunable",
                                    "Tunable '$(key)' must be 0 or above, not $(value)",
                                    std::make_shared<kestrel::Record>(kestrel::Record{
                                        {"key", std::string(key)}, {"value", value}}));
}

// The number cut to 32 bits as an unsigned integer: whole part modulo 2^32, 0 when not finite.
uint32_t Cut32(double value) {
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign of its argument, so a negative remainder is moved up by 2^32: -1 becomes
    // 4294967295, while 4294967297 becomes 1. The result lies in 0 to 2^32 - 1, which makes the
    // casts below well defined; converting a negative double straight to an unsigned type would
    // not be.
    const double whole = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<uint32_t>(static_cast<int64_t>(whole < 0 ? whole + 4294967296.0 : whole));
}

// A module's name for one of the record's fields.
template <class T>
struct Named {
    std::string_view name;
    T GameConstants::*field;
};

// Being noreturn, it lets Field end with this call without a return value.
[[noreturn]] void Refuse(const char* code, const char* message, const char* param,
                         const std::string& value) {
    throw kestrel::KestrelError(code, message,
                                std::make_shared<kestrel::Record>(kestrel::Record{{param, value}}));
}

// The field the name stands for; any other name is refused with the code and the message,
// the name as its parameter `param`.
template <class T, size_t N>
T& Field(GameConstants& constants, const Named<T> (&table)[N], const std::string& name,
         const char* code, const char* message, const char* param) {
    // The result is a reference into the record itself, so assigning through it sets the field.
    for (const Named<T>& entry : table)
        if (entry.name == name)
            return constants.*entry.field;
    Refuse(code, message, param, name);
}

}  // namespace

void GameConstants::parseData(const IConfigContext& context, const kestrel::Record& data) {
    // Runs first because the checks below read the fields it fills.
    Config::parseData(context, data);
    RequirePositive("ObjectNudgeDelay", ObjectNudgeDelay);
    RequirePositive("SquashTime", SquashTime);
    RequirePositive("BounceAccel", BounceAccel);
    RequireNotNegative("GoalHintEveryNthTurn", GoalHintEveryNthTurn);

    // The order matters: the check for required patterns further down picks entries 3, 6 and 7 by
    // position, so a row inserted before them would change which patterns are required.
    static constexpr Named<Pattern> Blasts[] = {
        {"Bomb", &GameConstants::BlastBomb},
        {"BombBomb", &GameConstants::BlastBombBomb},
        {"SuperchipBomb", &GameConstants::BlastSuperchipBomb},
        {"Line", &GameConstants::BlastLineHor},
        {"LineLine", &GameConstants::BlastLineLine},
        {"LineBomb", &GameConstants::BlastLineBomb},
        {"Omni", &GameConstants::BlastOmni},
        {"Tint", &GameConstants::BlastTint}};
    for (const kestrel::Value& value : List(data, "blasts")) {
        const kestrel::Record& entry = Entry(value, "blasts");
        const std::string id = ObjectUtil::RequireString(entry, "id");
        // The id is resolved before the pattern is parsed, so an unknown one is refused without
        // reading the rest of its entry. A repeated id replaces the earlier pattern.
        Pattern& slot =
            Field(*this, Blasts, id, "unknown_blast_id", "Unknown blast id $(id)", "id");
        auto pattern = std::make_shared<BlastPattern>();
        // The record passes itself as the context, so lengths in a pattern can scale by this
        // record's CellSize through getLengthScale.
        pattern->parseData(*this, entry);
        slot = std::move(pattern);
    }
    // Line, Omni and Tint must be present because the derivations below dereference them; the
    // other patterns may stay null.
    for (const auto& [id, field] : {Blasts[3], Blasts[6], Blasts[7]})
        if (!(this->*field))
            Refuse("missing_blast", "Missing blast $(id)", "id", std::string(id));
    BlastLineVer = BlastLineHor->rotate();
    // The doubled patterns start from duplicates, and the vertical one is rotated from the doubled
    // horizontal one, so it must come second.
    BlastOmniDoubleHor = BlastOmni->duplicate();
    BlastOmniDoubleVer = BlastOmniDoubleHor->rotate();
    BlastTintDoubleHor = BlastTint->duplicate();
    BlastTintDoubleVer = BlastTintDoubleHor->rotate();

    static constexpr Named<ColorTable> Tables[] = {{"normal", &GameConstants::ColorsNormal},
                                                   {"bright", &GameConstants::ColorsBright},
                                                   {"alt", &GameConstants::ColorsAlt},
                                                   {"tintin", &GameConstants::ColorsTintIn},
                                                   {"tintout", &GameConstants::ColorsTintOut}};
    for (const kestrel::Value& value : List(data, "colors")) {
        const kestrel::Record& entry = Entry(value, "colors");
        const std::string key = ObjectUtil::RequireString(entry, "key");
        ColorTable& table =
            Field(*this, Tables, key, "invalid_colors", "Invalid colors key $(key)", "key");
        const kestrel::ValueArray& values = *ObjectUtil::RequireArray(entry, "values");
        // Checked before any write, since the loop below indexes the fixed array by position: 7
        // values fill entries 0 to 6, and an eighth would fall outside.
        if (values.size() > ColorCount)
            Refuse("too_many_colors", "Too many colors for $(key)", "key", key);
        // A shorter list leaves the remaining entries as they were, so 3 values set ids 0 to 2
        // only. The index reported for a bad value counts from 0.
        for (size_t i = 0; i < values.size(); ++i) {
            if (!values[i].isNumber())
                throw kestrel::KestrelError("invalid_color",
                                            "Color $(index) for $(key) is not a number",
                                            std::make_shared<kestrel::Record>(kestrel::Record{
                                                {"key", key}, {"index", double(i)}}));
            table[i] = Cut32(values[i].asNumber());
        }
    }
}

}  // namespace match3
