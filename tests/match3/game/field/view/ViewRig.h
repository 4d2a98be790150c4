#pragma once
// Test rig of the field view tests: a field's token list, camera window and view container
// over a recording render device (DrawRig), and numbered views that draw a 10 × 10 quad at
// their origin and note their number in a shared draw log.

#include <memory>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "display/support/DrawRig.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/ViewContainer.h"

namespace match3::testsupport {

class NumberedView : public ObjectView {
public:
    NumberedView(int number, std::vector<int>* drawLog) : number_(number), drawLog_(drawLog) {
        initializeObjectView();
    }
    int number() const { return number_; }
    void doOwnRender(GameField*, kestrel::Render2D& render) override {
        if (drawLog_ != nullptr)
            drawLog_->push_back(number_);
        render.drawQuad(0, 0, 10, 10, 0, 0, 1, 1);
    }

private:
    int number_;
    std::vector<int>* drawLog_;
};

class ViewRig : public kestrel::testsupport::DrawRig {
protected:
    // A view with its own token at the end of the list, not registered.
    NumberedView& view(int layer) {
        views.push_back(std::make_unique<NumberedView>(static_cast<int>(views.size()), &drawLog));
        NumberedView& v = *views.back();
        v.setSortLayer(layer);
        v.setToken(&issuer.take());
        return v;
    }
    // Unregisters the views, gives their tokens back and forgets them.
    void clearViews() {
        for (auto& v : views) {
            container.removeView(*v);
            v->token()->release();
        }
        views.clear();
    }
    // The numbers of the draw list's views, holes left out.
    std::vector<int> listed() const {
        std::vector<int> out;
        for (const ObjectView* v : container.drawList()) {
            if (v != nullptr)
                out.push_back(static_cast<const NumberedView*>(v)->number());
        }
        return out;
    }
    // The numbers drawn by one frame of the container.
    std::vector<int> drawFrame() {
        drawLog.clear();
        frame([&] { container.render(render); });
        return drawLog;
    }

    OrderTokenPool pool;
    OrderTokenIssuer issuer{pool};
    CameraWindow camera;
    ViewContainer container{nullptr, issuer, camera};
    std::vector<int> drawLog;
    // Destroyed before the container, so each view leaves it on its own.
    std::vector<std::unique_ptr<NumberedView>> views;
};

}  // namespace match3::testsupport
