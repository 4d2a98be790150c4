#pragma once
// The field object of a gum tile: a cell-layer object (gumming its cell's chip) whose main view
// draws the gum and whose second view draws the connectors to gum in the cells below and to
// the right, so each pair of neighbouring gum cells is joined once, by the upper or the left
// cell. A neighbour counts when it is visible and its gum tile is not marked destroyed.
// Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class TileEngineGum;

class TileViewGum final : public CellLayerView {
public:
    static TileViewGum* Make();
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewGum>;
    TileViewGum() = default;
    ~TileViewGum() override = default;
};

class TileViewGumConnectors final : public CellLayerView {
public:
    static TileViewGumConnectors* Make();
    // Whether the visible cell holds gum not marked destroyed.
    static bool HasGum(GameField& field, int32_t row, int32_t column);

    bool has_down() const { return hasDown_; }
    bool has_right() const { return hasRight_; }

    void updateTile(GameField& field, int32_t row, int32_t column) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewGumConnectors>;
    TileViewGumConnectors() = default;
    ~TileViewGumConnectors() override = default;

    bool hasDown_ = false;
    bool hasRight_ = false;
};

class GumObject final : public CellLayerObject {
public:
    static GumObject* Make(const TileEngineGum& tile);

    TileViewGumConnectors* connectors() const { return connectors_; }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // The connectors at once, then the queued update of the base.
    void updateTile(int32_t row, int32_t column) override;
    void prerender() override;
    void update(double dt) override;
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::GumObject"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<GumObject>;
    GumObject() = default;
    ~GumObject() override = default;

    TileViewGumConnectors* connectors_ = nullptr;
};

}  // namespace match3
