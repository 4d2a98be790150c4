#include "fx/props/TextFieldCounterUpdater.h"

#include "fx/props/TextFieldCounterController.h"

namespace kestrel {

// An update pass collects its nodes before it updates them: when an earlier update disposed
// the text, the counter is back in its pool and this node, detached, has nothing to write.
void TextFieldCounterUpdater::doOwnUpdate(double) {
    if (parent())
        controller_->prerender();
}

void TextFieldCounterUpdater::dispose() {
    controller_->dispose();
}

}  // namespace kestrel
