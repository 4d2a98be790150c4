#pragma once
// The userdata of "core.game.level" that other modules read back from their arguments: a
// view of one part of a level document (alive while its owner lives and the part is still
// reached from it) and a value the userdata holds itself (modes, types, task copies).

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "lua/LuaInterfaces.h"

namespace kestrel {

namespace lualevel {

inline constexpr const char* LevelType = "match3::Level";
inline constexpr const char* LevelInstanceType = "match3::LevelInstance";
inline constexpr const char* LevelTaskType = "match3::LevelTask";
// The parts other modules hand to scripts or read back (the editor's events and arguments).
inline constexpr const char* InfoType = "match3::LevelInfo";
inline constexpr const char* ColorsType = "match3::LevelColors";
inline constexpr const char* ModeType = "match3::LevelMode";
inline constexpr const char* SpecialTypeType = "match3::SpecialGeneratorType";
inline constexpr const char* ZoneType = "match3::Zone";
inline constexpr const char* TagType = "match3::CellTag";
inline constexpr const char* WaveType = "match3::Wave";
inline constexpr const char* SpecialType = "match3::SpecialGenerator";
inline constexpr const char* PadlockType = "match3::Padlock";
inline constexpr const char* WeightsType = "match3::GeneratorWeights";
inline constexpr const char* GeneratorType = "match3::level/generator/Generator";

}  // namespace lualevel

template <class T>
class LevelPart : public LuaBorrowed {
public:
    using Reach = std::function<bool()>;

    LevelPart(std::weak_ptr<void> owner, Reach reach, T* part, const char* className)
        : owner_(std::move(owner)), reach_(std::move(reach)), part_(part), className_(className) {}
    bool alive() const override { return part_ && !owner_.expired() && (!reach_ || reach_()); }
    T* get() const { return part_; }
    std::string className() const override { return className_; }
    const std::weak_ptr<void>& owner() const { return owner_; }
    const Reach& reach() const { return reach_; }

private:
    std::weak_ptr<void> owner_;
    Reach reach_;
    T* part_;
    const char* className_;
};

template <class T>
class LevelValue : public Object {
public:
    LevelValue(T value, const char* className) : value(std::move(value)), className_(className) {}
    std::string className() const override { return className_; }
    T value;

private:
    const char* className_;
};

}  // namespace kestrel
