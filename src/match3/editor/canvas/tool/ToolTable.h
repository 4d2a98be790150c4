#pragma once
// The editor's palette: every tool under its text id, built once when its canvas widget is
// made and never changed. Families of ids are generated from the ordered lists of
// ToolTypeDictionaries; an id written again releases the tool it replaces.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "match3/editor/canvas/tool/Tool.h"
#include "match3/editor/canvas/tool/ToolDescriptor.h"

namespace match3 {

class CanvasResources;
class CanvasWidget;

class ToolTable {
public:
    using Descriptors = std::map<std::string, ToolDescriptor, std::less<>>;

    explicit ToolTable(CanvasWidget& owner);
    ~ToolTable();
    ToolTable(const ToolTable&) = delete;
    ToolTable& operator=(const ToolTable&) = delete;

    // The entry of that id, letter for letter; none for any other text.
    const ToolDescriptor* find(std::string_view id) const;
    // Keyed by id; the order carries no meaning.
    const Descriptors& descriptors() const { return descriptors_; }

private:
    using IconFactory = ToolDescriptor::IconFactory;

    // Writes (or replaces) the entry.
    void put(std::string_view id, std::unique_ptr<Tool> tool, std::string signature,
             IconFactory icon, std::optional<std::string> name = std::nullopt);

    // An entry whose icon its tool draws: draw(tool, resources).
    template <class T, class Draw>
    void putLive(std::string_view id, std::unique_ptr<T> tool, std::string signature, Draw draw) {
        T& made = *tool;
        put(id, std::unique_ptr<Tool>(std::move(tool)), std::move(signature),
            ToolDescriptor::IconFunction(
                [&made, draw](CanvasResources& resources) { return draw(made, resources); }));
    }

    void chipTools();
    void coverTools();
    void pieceAndLineTools();
    void tileAndCellTools();
    void structureTools();
    void generateAllIceTools();
    void generateCatBusketTools();
    void putFossilEraser();
    void fixedLoops();

    CanvasWidget& owner_;
    std::map<std::string, std::unique_ptr<Tool>, std::less<>> tools_;
    Descriptors descriptors_;
};

}  // namespace match3
