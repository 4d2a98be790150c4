/*
 * Forwards drawing and updating to the held view until dispose or the destructor gives it back;
 * both go through releaseView, so the view is disposed once.
 */
#include "match3/game/field/view/FieldObjectViewWrapper.h"

#include "error/Error.h"
#include "match3/game/field/view/ObjectView.h"

namespace match3 {

FieldObjectViewWrapper::FieldObjectViewWrapper(GameField* field, ObjectView* view)
    : field_(field), view_(view) {
    if (view_ == nullptr)
        throw kestrel::Error("FieldObjectViewWrapper needs a view");
    view_->setConcatenated(kestrel::Matrix2D::Identity, 1);
}

FieldObjectViewWrapper::~FieldObjectViewWrapper() {
    releaseView();
}

void FieldObjectViewWrapper::doOwnRender(kestrel::Render2D& render) {
    if (view_ != nullptr)
        view_->render(field_, render);
}

void FieldObjectViewWrapper::doOwnUpdate(double dt) {
    if (view_ != nullptr)
        view_->update(dt);
}

void FieldObjectViewWrapper::dispose() {
    DisplayObject::dispose();
    releaseView();
}

void FieldObjectViewWrapper::releaseView() {
    if (view_ == nullptr)
        return;
    // The member is cleared before the view is disposed, so a call that comes back here meanwhile
    // finds null and does nothing.
    ObjectView* view = view_;
    view_ = nullptr;
    view->dispose();
}

}  // namespace match3
