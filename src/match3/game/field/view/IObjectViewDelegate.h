#pragma once
// What draws an ObjectViewProxy: the field objects and effects that are their views' content.

namespace kestrel {
class Render2D;
}

namespace match3 {

class GameField;
class ObjectViewProxy;

class IObjectViewDelegate {
public:
    virtual ~IObjectViewDelegate() = default;
    // Draws the proxy's content; the renderer's current matrix and colour already hold the
    // proxy's concatenated matrix and opacity.
    virtual void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) = 0;
};

}  // namespace match3
