#pragma once
// Turns the saved id of a subchip in an engine snapshot back into a subchip of that kind.
// A cell saves its subchip under the key "subchip" as an object with the key "id" and the
// subchip's own keys; an id no kind has answers none.

#include <string_view>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Match3Engine;
class Subchip;

// The engine's registry; the level model has its own of the same name for level subchips.
namespace engine {

class SubchipRegistry {
public:
    static constexpr std::string_view EnergycubeID = "energycube";

    // The subchip of the saved id, or none; the caller then reads its keys (`read`).
    static Subchip* Make(std::string_view id, kestrel::IRead& read);
    // Writes the subchip as the object "subchip" of the current object.
    static void Save(const Subchip& subchip, kestrel::IStore& store);
    // Reads the object "subchip" of the current object: none when it is absent; an id no
    // kind has raises the engine's external error "unknown_subchip" naming it.
    static Subchip* Load(Match3Engine& engine, kestrel::IRead& read);
};

}  // namespace engine
}  // namespace match3
