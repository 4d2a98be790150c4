#pragma once
// The dig marker's pictures (shared instances, fallback with a warning when missing) and its
// two effect templates (the builder's cached effects, the fallback when missing).

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"

namespace match3 {

class ResourceBuilder;

class DigMarkerResources {
public:
    void initialize(ResourceBuilder& builder);

    kestrel::DisplayObjectRef background;
    kestrel::DisplayObjectRef foreground;
    kestrel::DisplayObjectRef arrow;
    kestrel::DisplayObjectRef rope;
    kestrel::DisplayObjectRef shadow;
    kestrel::DisplayTemplatePtr sparks_effect;
    kestrel::DisplayTemplatePtr shine_effect;
};

}  // namespace match3
