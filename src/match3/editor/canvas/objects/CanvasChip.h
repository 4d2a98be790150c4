#pragma once
// The view of a cell's chip: the game's board symbol of its kind, colour and level drawn at
// the board-to-canvas scale, or the editor's own symbol where the game has none (colourless
// coloured kinds, the magic chip). Frogs carry their tongue as a child symbol, snails and
// eggs the tag of their container data as a text. Kinds without a symbol (chocolate, the
// fish) get no inner view.

#include <string>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class ChipTemplate;
class ChipType;
class Color;

class CanvasChip final : public CanvasObject {
public:
    static kestrel::DisplayRef<CanvasChip> Make(CanvasField& field, ChipTemplate& chip);
    // The symbol the kind shows; empty for a kind without one.
    static std::string SymbolName(const ChipType& type);
    // The frog tongue's symbol; empty for every other kind.
    static std::string ChildSymbolName(const ChipType& type);
    // "Editor." + base + "Colorless" for no colour or colourless, else "GameField." + base +
    // the colour's name with a capital.
    static std::string ColorCode(const Color* color, const std::string& base);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    ChipTemplate* chip = nullptr;
    kestrel::DisplayObjectRef view;

private:
    friend class CanvasObject::Pool<CanvasChip>;
    CanvasChip() = default;
    static Pool<CanvasChip>& Cache();

    void addContainerText();
};

}  // namespace match3
