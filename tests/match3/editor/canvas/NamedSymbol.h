#pragma once
// A display symbol for the canvas tests' collections: each instance is an empty object named
// as the symbol, so a test reads which symbol a view asked for from the names in its tree.

#include <string>
#include <utility>
#include <vector>

#include "display/atlas/Atlas.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"

namespace canvas_testing {

class NamedSymbol final : public kestrel::DisplayTemplate {
public:
    explicit NamedSymbol(std::string name) : name_(std::move(name)) {}
    kestrel::DisplayObjectRef createInstance() const override {
        kestrel::DisplayObjectRef object = kestrel::DisplayObject::Make();
        object->setName(name_);
        return object;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

private:
    std::string name_;
};

}  // namespace canvas_testing
