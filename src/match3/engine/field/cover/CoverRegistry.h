#pragma once
// Turns the saved id of a cover in an engine snapshot back into a cover of that kind. Each
// kind registers its saved id with the function that reads its construction keys from the
// archive's current object and makes the cover; an id no kind registered answers none.

#include <string_view>

namespace kestrel {
class IRead;
}  // namespace kestrel

namespace match3 {

class Cover;
class EngineCell;
class Field;

// The engine's registry; the level model has its own of the same name for level covers.
namespace engine {

class CoverRegistry {
public:
    using Factory = Cover* (*)(Field& field, kestrel::IRead& archive);

    // The cover of the saved id, or none for an unknown id; the caller then reads the rest of
    // its keys (`read`) and puts it into a cell.
    static Cover* Make(Field& field, std::string_view id, kestrel::IRead& archive);
    // The same for a cover read for the cell: an external error raised by the kind's keys
    // keeps its code and names the cell after its message.
    static Cover* Make(Field& field, std::string_view id, kestrel::IRead& archive,
                       const EngineCell& cell);
    // Names the kind of a saved id; a second registration of the id replaces the first.
    static void Register(std::string_view id, Factory factory);
};

}  // namespace engine
}  // namespace match3
