#pragma once
// The nuke of an omni-omni, tint-omni or super-colour omni explosion: its windup, its explosion
// (with the rings it spawns) and its end, each started once by the presenter. It takes its
// source's place when made and stays on the field until all three were started and what they
// play has ended. Pooled.
//
// Stand-in: each phase runs a named effect on the nuke's own transforms ("NukeWindup",
// "NukeExplosion", "NukeEnd", with the type as text); the particles, rings and shader of the
// nuke resources (sort layer 600) are not drawn yet.
// Issue 70 builds the rest.

#include <string>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class NukeEffect final : public FieldObject {
public:
    static constexpr const char* Nuke = "nuke";
    static constexpr const char* Meganuke = "meganuke";
    static constexpr const char* Supernuke = "supernuke";
    static constexpr int32_t Layer = 600;

    static NukeEffect* Make(FieldObject& source, const Color& color, const std::string& type);

    // A phase started a second time is refused with a warning.
    void startWindup();
    void startExplosion();
    void startEnd();

    bool alive() const override;
    const Color* getColor() const override { return color_; }
    const std::string& type() const { return type_; }
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::NukeEffect"; }

private:
    friend class kestrel::FreeList<NukeEffect>;
    NukeEffect() = default;
    ~NukeEffect() override = default;

    void phase(int bit, const char* id);

    const Color* color_ = nullptr;
    std::string type_;
    int started_ = 0;
};

}  // namespace match3
