#pragma once
// The recording picture double: every draw of a sprite picture is noted as (symbol, matrix
// a b c d tx ty, alpha, blend), then drawn as usual, so a test compares the draw list of a
// frame line by line with what a golden script prints.
//
// It hooks in where pictures are made: install replaces the sprite symbols of a display
// collection whose names start with one of the given prefixes by a template whose instances
// are SpriteInstances of the same symbol that note each draw. Install it after the content has
// loaded and before the pictures are made (FieldHarness::recordPictures does this before the
// field's resources load). Only pictures (instances) are noted: a resource that takes a symbol
// as a bare sprite template (tiles, pipes, frame lists) would see the wrapper as no sprite, so
// its names must not match a prefix. The matrix is the renderer's current one at the draw (the
// picture's place on the stage), alpha and blend those of the colour stack's top.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/sprite/SpriteInstance.h"

namespace kestrel::testing {

class RecordingPictures {
public:
    struct Draw {
        std::string symbol;
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        double red = 1, green = 1, blue = 1, alpha = 1, blend = 1;

        // "symbol a b c d tx ty alpha blend", numbers as %.<digits>g (as Python's "%.6g").
        std::string line(int digits = 6) const {
            std::string text = symbol;
            for (double value : {a, b, c, d, tx, ty, alpha, blend}) {
                char buffer[40];
                std::snprintf(buffer, sizeof buffer, " %.*g", digits, value);
                text += buffer;
            }
            return text;
        }
    };

    // Wraps the matching sprite symbols of the collection; answers how many. Symbols of other
    // kinds (particle effects, composites, slices) stay as they are.
    size_t install(DisplayCollection& collection, const std::vector<std::string>& prefixes) {
        size_t wrapped = 0;
        for (const std::string& prefix : prefixes) {
            for (auto& [name, symbol] : collection.findPrefixedTemplates(prefix)) {
                auto sprite = std::dynamic_pointer_cast<const SpriteTemplate>(symbol);
                if (!sprite)
                    continue;
                collection.addTemplate(name, std::make_shared<Template>(name, sprite, log_));
                ++wrapped;
            }
        }
        return wrapped;
    }

    // The draws since the last call, in order; the list starts again empty.
    std::vector<Draw> take() { return std::exchange(*log_, {}); }
    std::vector<std::string> takeLines(int digits = 6) {
        std::vector<std::string> lines;
        for (const Draw& draw : take())
            lines.push_back(draw.line(digits));
        return lines;
    }

private:
    using Log = std::vector<Draw>;

    class Picture final : public SpriteInstance {
    public:
        void doOwnRender(Render2D& render) override {
            const Matrix2D& m = render.getCurrentMatrix();
            Draw draw;
            draw.symbol = *name_;
            draw.a = m.a;
            draw.b = m.b;
            draw.c = m.c;
            draw.d = m.d;
            draw.tx = m.tx;
            draw.ty = m.ty;
            const ColorStack& colors = ColorStack::Instance();
            if (!colors.empty()) {
                const ColorStackElement& top = colors.top();
                draw.red = top.red;
                draw.green = top.green;
                draw.blue = top.blue;
                draw.alpha = top.alpha;
                draw.blend = top.blend;
            }
            log_->push_back(std::move(draw));
            SpriteInstance::doOwnRender(render);
        }

    private:
        friend class DisplayObject;
        Picture(SpriteTemplatePtr sprite, std::shared_ptr<const std::string> name,
                std::shared_ptr<Log> log)
            : SpriteInstance(std::move(sprite)), name_(std::move(name)), log_(std::move(log)) {}

        std::shared_ptr<const std::string> name_;
        std::shared_ptr<Log> log_;
    };

    class Template final : public DisplayTemplate {
    public:
        Template(const std::string& name, SpriteTemplatePtr sprite, std::shared_ptr<Log> log)
            : name_(std::make_shared<const std::string>(name)),
              sprite_(std::move(sprite)),
              log_(std::move(log)) {}
        DisplayObjectRef createInstance() const override {
            return DisplayObject::Make<Picture>(sprite_, name_, log_);
        }
        void findAtlases(std::vector<AtlasPtr>& out) const override { sprite_->findAtlases(out); }

    private:
        std::shared_ptr<const std::string> name_;
        SpriteTemplatePtr sprite_;
        std::shared_ptr<Log> log_;
    };

    std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

}  // namespace kestrel::testing
