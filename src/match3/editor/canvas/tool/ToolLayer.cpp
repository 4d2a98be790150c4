/*
 * Resolves a text id to its shared layer object by scanning All.
 */
#include "match3/editor/canvas/tool/ToolLayer.h"

namespace match3 {

const ToolLayer* ToolLayer::Find(std::string_view id) {
    for (const ToolLayer* layer : All)
        if (layer->id == id)
            return layer;
    return nullptr;
}

}  // namespace match3
