/*
 * Ties a tool to the widget that can select it, and turns the stored icon variant into a display
 * object on request.
 */
#include "match3/editor/canvas/tool/ToolDescriptor.h"

#include <utility>

#include "display/atlas/DisplayCollection.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/CanvasWidget.h"

namespace match3 {

ToolDescriptor::ToolDescriptor(CanvasWidget& owner, Tool& tool, IconFactory icon,
                               std::string signature, std::optional<std::string> name)
    : owner_(&owner),
      tool_(&tool),
      icon_(std::move(icon)),
      signature_(std::move(signature)),
      name_(std::move(name)) {}

void ToolDescriptor::select() const {
    owner_->selectTool(tool_);
}

kestrel::DisplayObjectRef ToolDescriptor::createIcon(CanvasResources& resources) const {
    // An asset name without a display collection to look it up in still gives an empty object.
    if (const std::string* asset = std::get_if<std::string>(&icon_))
        return resources.display ? resources.display->create(*asset)
                                 : kestrel::DisplayObject::Make();
    if (const IconFunction* live = std::get_if<IconFunction>(&icon_))
        return (*live)(resources);
    // The variant holds neither a name nor a function here, so the caller gets an empty object to
    // show.
    return kestrel::DisplayObject::Make();
}

}  // namespace match3
