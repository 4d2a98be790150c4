/*
 * Carries values between six animated properties and a plain Transform2D: reads go through
 * render(), so layers count, while writes go through reset(), which drops layers, or setBase(),
 * which keeps them.
 */
#include "fx/props/PropTransform2D.h"

#include <numbers>

#include "math/Transform2D.h"

namespace kestrel {

void PropTransform2D::reset() {
    x.reset(0);
    y.reset(0);
    scaleX.reset(1);
    scaleY.reset(1);
    angle.reset(0);
    alpha.reset(1);
}

void PropTransform2D::copyFrom(PropTransform2D& other) {
    // The other's layers are flattened into one number here, so its later animation does not reach
    // this transform.
    x.setBase(other.x.render());
    y.setBase(other.y.render());
    angle.setBase(other.angle.render());
    scaleX.setBase(other.scaleX.render());
    scaleY.setBase(other.scaleY.render());
    alpha.setBase(other.alpha.render());
}

void PropTransform2D::fillTransform(Transform2D& transform) {
    // Degrees to radians: 90 becomes pi / 2.
    transform.setRotation(angle.render() * std::numbers::pi / 180);
    transform.setScaleX(scaleX.render());
    transform.setScaleY(scaleY.render());
    transform.setPosition(x.render(), y.render());
}

void PropTransform2D::resetToTransform(Transform2D& transform) {
    x.reset(transform.x());
    y.reset(transform.y());
    scaleX.reset(transform.scaleX());
    scaleY.reset(transform.scaleY());
    angle.reset(transform.rotation() * 180 / std::numbers::pi);
}

// Uses reset, not setBase, so placing the object also ends whatever layers were animating x and y.
void PropTransform2D::setPosition(double px, double py) {
    x.reset(px);
    y.reset(py);
}

bool PropTransform2D::hasAffectors() const {
    return x.hasLayers() || y.hasLayers() || angle.hasLayers() || scaleX.hasLayers() ||
           scaleY.hasLayers() || alpha.hasLayers();
}

}  // namespace kestrel
