#pragma once
// Links the side under a touch's start to the side under its end with a portal of the tool's
// type ("normal" or "belt"); a touch that ends where it began links a side to itself. An
// interrupted touch links nothing.

#include <cstdint>
#include <string>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class ToolPortalAdd : public Tool {
public:
    explicit ToolPortalAdd(std::string type) : type_(std::move(type)) {}

    const ToolLayer& getLayer() const override { return ToolLayer::Portals; }
    void onTouchBegin(double x, double y) override;
    void onTouchEnd(double x, double y, bool interrupted) override;

private:
    std::string type_;
    int32_t startRow_ = 0;
    int32_t startColumn_ = 0;
    const Side* startSide_ = nullptr;
    bool startDefined_ = false;
};

}  // namespace match3
