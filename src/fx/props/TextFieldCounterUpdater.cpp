#include "fx/props/TextFieldCounterUpdater.h"

#include "fx/props/TextFieldCounterController.h"

namespace kestrel {

void TextFieldCounterUpdater::doOwnUpdate(double) {
    controller_->prerender();
}

void TextFieldCounterUpdater::dispose() {
    controller_->dispose();
}

}  // namespace kestrel
