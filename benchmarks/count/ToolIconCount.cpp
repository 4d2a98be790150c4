// The tool table's icons of asset names against the display collection's own instances, in
// one process, for counting instructions under callgrind:
//   gemvale_tool_icon_count MODE N
// MODE is "icons" (N rounds of createIcon of every entry of a canvas widget's tool table whose
// icon is an asset name) or "plain" (N rounds of DisplayCollection::create of the same names).
// Both make the same widget, table and collection first, so measure.sh subtracts the same
// program doing none. Prints the mode, the count and the number of names.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/atlas/DisplayTemplate.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/tool/ToolDescriptor.h"
#include "match3/editor/canvas/tool/ToolTable.h"
#include "match3/editor/context/Context.h"
#include "match3/editor/fs/EditorDesktopFS.h"
#include "platform/headless/MemoryLocalFiles.h"

namespace {

class PlainSymbol final : public kestrel::DisplayTemplate {
public:
    kestrel::DisplayObjectRef createInstance() const override {
        return kestrel::DisplayObject::Make();
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s icons|plain N\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int n = std::atoi(argv[2]);
    kestrel::platform::MemoryLocalFiles files;
    match3::Context context(std::make_unique<match3::EditorDesktopFS>(
                                files, nullptr, [](const std::vector<std::string>&) {}),
                            match3::Context::Settings{});
    auto widget = kestrel::DisplayObject::Make<match3::CanvasWidget>(context, nullptr);
    kestrel::DisplayCollection collection;
    auto symbol = std::make_shared<PlainSymbol>();
    std::vector<const match3::ToolDescriptor*> entries;
    std::vector<std::string> names;
    for (const auto& [id, descriptor] : widget->getToolsList().descriptors())
        if (const auto* asset = std::get_if<std::string>(&descriptor.iconFactory())) {
            entries.push_back(&descriptor);
            names.push_back(*asset);
            collection.addTemplate(*asset, symbol);
        }
    match3::CanvasResources resources;
    resources.display = &collection;
    for (int i = 0; i < n; ++i) {
        if (mode == "icons")
            for (const match3::ToolDescriptor* entry : entries)
                entry->createIcon(resources);
        else
            for (const std::string& name : names)
                collection.create(name);
    }
    std::printf("%s %d names %zu\n", mode.c_str(), n, names.size());
    widget.reset();
    return 0;
}
