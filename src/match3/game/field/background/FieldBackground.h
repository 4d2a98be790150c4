#pragma once
// The board background of a field view, its first child. While the camera stands still it
// keeps the layout, over the part of the screen background behind the field, in a render
// target of the widget's size (each side the smallest power of two not below it) and draws the
// whole background as one opaque quad; while the cache is invalid it draws the layout
// directly over whatever the screen has drawn so far.
//
// A widget size that is not finite, below 1, or beyond the GPU's largest texture keeps no
// cache: the layout is then drawn directly every frame. Without a background image the cache
// holds the layout over an opaque white clear.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "math/Matrix2D.h"
#include "render/IRenderResource.h"

namespace kestrel {
class Render2D;
class RenderDevice;
}  // namespace kestrel

namespace match3 {

class FieldLayoutRender;
class GameFieldView;

class FieldBackground : public kestrel::DisplayObject, public kestrel::IRenderResource {
public:
    // Registers in the device's resource list until disposal; reads the field through the view.
    FieldBackground(kestrel::RenderDevice& device, GameFieldView& view);

    void initialize(FieldLayoutRender& layoutRenderer) { layout_ = &layoutRenderer; }
    void resizeWidget(double width, double height);
    void invalidate() { valid_ = false; }
    // Brings the cache up to date: invalid also when the background image moved relative to
    // the view since the cache was rendered.
    void validate(kestrel::Render2D& render);
    void doOwnRender(kestrel::Render2D& render) override;

    kestrel::PromisePtr on_context_acquired(kestrel::RenderDevice& device) override;
    void on_context_lost(kestrel::RenderDevice& device) override;
    // Destroys the texture and leaves the device's resource list.
    void dispose() override;

    bool valid() const { return valid_; }
    int32_t textureId() const { return textureId_; }
    int32_t textureWidth() const { return textureWidth_; }
    int32_t textureHeight() const { return textureHeight_; }
    // The smallest power of two not below the size's whole part, at least 1; 0 when the size
    // is not finite or the power exceeds the limit (no cache then).
    static int32_t TextureSide(double size, int32_t maxTextureSize);

protected:
    ~FieldBackground() override;

private:
    void renderCache(kestrel::Render2D& render);
    void destroyTexture();
    // The background image's transform relative to the view.
    void relativeTransform(kestrel::Matrix2D& out);
    void paintLayout(kestrel::Render2D& render);

    kestrel::RenderDevice& device_;
    GameFieldView& view_;
    FieldLayoutRender* layout_ = nullptr;
    bool valid_ = false;
    bool registered_ = true;
    int32_t textureId_ = 0;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    double width_ = 0;
    double height_ = 0;
    kestrel::Matrix2D renderMatrix_;
};

}  // namespace match3
