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
    if (!(value > 0 && std::isfinite(value)))
        throw kestrel::KestrelError("bad_tunable", "Tunable '$(key)' must be above 0, not $(value)",
                                    std::make_shared<kestrel::Record>(kestrel::Record{
                                        {"key", std::string(key)}, {"value", value}}));
}

// The number cut to 32 bits as an unsigned integer: whole part modulo 2^32, 0 when not finite.
uint32_t Cut32(double value) {
    if (!std::isfinite(value))
        return 0;
    const double whole = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<uint32_t>(static_cast<int64_t>(whole < 0 ? whole + 4294967296.0 : whole));
}

}  // namespace

void GameConstants::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    RequirePositive("ObjectNudgeDelay", ObjectNudgeDelay);
    RequirePositive("SquashTime", SquashTime);
    RequirePositive("BounceAccel", BounceAccel);
    RequirePositive("GoalHintEveryNthTurn", GoalHintEveryNthTurn);

    for (const kestrel::Value& value : List(data, "blasts")) {
        const kestrel::Record& entry = Entry(value, "blasts");
        const std::string id = ObjectUtil::RequireString(entry, "id");
        Pattern* slot = id == "Bomb"            ? &BlastBomb
                        : id == "BombBomb"      ? &BlastBombBomb
                        : id == "SuperchipBomb" ? &BlastSuperchipBomb
                        : id == "Line"          ? &BlastLineHor
                        : id == "LineLine"      ? &BlastLineLine
                        : id == "LineBomb"      ? &BlastLineBomb
                        : id == "Omni"          ? &BlastOmni
                        : id == "Tint"          ? &BlastTint
                                                : nullptr;
        if (!slot)
            throw kestrel::KestrelError(
                "unknown_blast_id", "Unknown blast id $(id)",
                std::make_shared<kestrel::Record>(kestrel::Record{{"id", id}}));
        auto pattern = std::make_shared<BlastPattern>();
        pattern->parseData(*this, entry);
        *slot = std::move(pattern);
    }
    for (const auto& [id, pattern] : {std::pair{"Line", BlastLineHor}, std::pair{"Omni", BlastOmni},
                                      std::pair{"Tint", BlastTint}})
        if (!pattern)
            throw kestrel::KestrelError(
                "missing_blast", "Missing blast $(id)",
                std::make_shared<kestrel::Record>(kestrel::Record{{"id", std::string(id)}}));
    BlastLineVer = BlastLineHor->rotate();
    BlastOmniDoubleHor = BlastOmni->duplicate();
    BlastOmniDoubleVer = BlastOmniDoubleHor->rotate();
    BlastTintDoubleHor = BlastTint->duplicate();
    BlastTintDoubleVer = BlastTintDoubleHor->rotate();

    for (const kestrel::Value& value : List(data, "colors")) {
        const kestrel::Record& entry = Entry(value, "colors");
        const std::string key = ObjectUtil::RequireString(entry, "key");
        ColorTable* table = key == "normal"    ? &ColorsNormal
                            : key == "bright"  ? &ColorsBright
                            : key == "alt"     ? &ColorsAlt
                            : key == "tintin"  ? &ColorsTintIn
                            : key == "tintout" ? &ColorsTintOut
                                               : nullptr;
        if (!table)
            throw kestrel::KestrelError(
                "invalid_colors", "Invalid colors key $(key)",
                std::make_shared<kestrel::Record>(kestrel::Record{{"key", key}}));
        const kestrel::ValueArray& values = *ObjectUtil::RequireArray(entry, "values");
        if (values.size() > ColorCount)
            throw kestrel::KestrelError(
                "too_many_colors", "Too many colors for $(key)",
                std::make_shared<kestrel::Record>(kestrel::Record{{"key", key}}));
        for (size_t i = 0; i < values.size(); ++i) {
            if (!values[i].isNumber())
                throw kestrel::KestrelError("invalid_color",
                                            "Color $(index) for $(key) is not a number",
                                            std::make_shared<kestrel::Record>(kestrel::Record{
                                                {"key", key}, {"index", double(i)}}));
            (*table)[i] = Cut32(values[i].asNumber());
        }
    }
}

}  // namespace match3
