/*
 * Makes a property readable as an easing: each sample renders the property again, so changes to it
 * show at the next sample.
 */
#include "fx/easing/EasingSample.h"

#include "error/Error.h"
#include "fx/props/NumberProperty.h"

namespace kestrel {

std::shared_ptr<EasingSample> EasingSample::Make(NumberProperty* prop) {
    if (!prop)
        throw Error("EasingSample property is null");
    return std::make_shared<EasingSample>(prop);
}

double EasingSample::getSample(const ISampler*, double) const {
    return prop_->render();
}

}  // namespace kestrel
