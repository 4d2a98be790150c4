#pragma once
// Turns the saved id of a border plate in an engine snapshot back into a plate of that kind,
// and reads and writes the "plate" object of a border.

#include <string_view>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Match3Engine;
class Plate;

// The engine's registry; the level model has its own of the same name for level plates.
namespace engine {

class PlateRegistry {
public:
    static constexpr std::string_view BlockerID = "blocker";
    static constexpr std::string_view TripleBlockerID = "triple_blocker";
    static constexpr std::string_view SolidID = "solid";

    // The plate of the saved id made from the archive's current object, or none for any
    // other id; the caller then reads the rest of its keys (`read`).
    static Plate* Make(std::string_view id, kestrel::IRead& archive);
    // The plate of the current "plate" object: "id", Make, then the plate's `read`. An id of
    // no kind raises the external error "invalid_plate" ("can't read plate <id>").
    static Plate* Read(Match3Engine& engine, kestrel::IRead& archive);
    // "id" as a string id, then the plate's own keys.
    static void Save(kestrel::IStore& store, const Plate& plate);
};

}  // namespace engine
}  // namespace match3
