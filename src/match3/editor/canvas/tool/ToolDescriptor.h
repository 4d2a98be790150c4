#pragma once
// One entry of the tool table: a tool with its icon factory and optional name. The descriptor
// owns nothing; the table owns the tool and the widget owns the table.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "display/tree/DisplayObject.h"

namespace match3 {

class CanvasResources;
class CanvasWidget;
class Tool;

class ToolDescriptor {
public:
    // A live icon: drawn by its tool, following the tool's setting.
    using IconFunction = std::function<kestrel::DisplayObjectRef(CanvasResources&)>;
    // An asset name of the canvas resources' display collection, or a live icon; nothing
    // usable gives an empty icon.
    using IconFactory = std::variant<std::monostate, std::string, IconFunction>;

    // `signature` is the tool's class and constructor arguments as text, for logs and checks.
    ToolDescriptor(CanvasWidget& owner, Tool& tool, IconFactory icon, std::string signature,
                   std::optional<std::string> name = std::nullopt);

    // Makes the tool current on the owner.
    void select() const;
    // A new icon on each call, belonging to the caller. A missing asset gives the
    // collection's placeholder and its warning.
    kestrel::DisplayObjectRef createIcon(CanvasResources& resources) const;

    Tool& tool() const { return *tool_; }
    const std::optional<std::string>& name() const { return name_; }
    const IconFactory& iconFactory() const { return icon_; }
    const std::string& signature() const { return signature_; }

private:
    CanvasWidget* owner_;
    Tool* tool_;
    IconFactory icon_;
    std::string signature_;
    std::optional<std::string> name_;
};

}  // namespace match3
