/*
 * Lets scripts derive layout blocks from one another and read their properties. Most methods take
 * the block at argument 1, wrap it in a new block that refers to it and push the result, so calls
 * can be chained and the original can serve several derivations. Pack and setTarget instead act on
 * an existing object, a flex layout or a variable block. Sizes and positions pass through the
 * reactive module's converter, so they may be constants or changing values. The property reader
 * answers the fixed property names itself and leaves other keys to the type's own lookup.
 */
#include "shell/adaptive/LuaBlockMethods.h"

#include <string_view>

#include "adaptive/layout/AlignBlock.h"
#include "adaptive/layout/AnchorBlock.h"
#include "adaptive/layout/AspectBlock.h"
#include "adaptive/layout/BlockDivider.h"
#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/DivisionBlock.h"
#include "adaptive/layout/FlexLayout.h"
#include "adaptive/layout/FlexLayoutBlock.h"
#include "adaptive/layout/FuseBlock.h"
#include "adaptive/layout/OffsetBlock.h"
#include "adaptive/layout/PadBlock.h"
#include "adaptive/layout/ScaleBlock.h"
#include "adaptive/layout/SliceBlock.h"
#include "adaptive/layout/VariableBlock.h"
#include "adaptive/rx/DynamicValue.h"
#include "adaptive/rx/RXValues.h"
#include "lua/LuaContext.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveRX.h"

namespace kestrel::luablock {

namespace {

using Layout = LuaAdaptiveLayout;
using RXArgs = LuaAdaptiveRX;

// Returns a shared pointer because the derived blocks store it, which keeps the parent alive after
// the script drops its own handle.
LayoutBlockPtr Self(LuaState& lua) {
    LayoutBlockPtr self = Layout::ToBlock(lua, 1);
    if (!self)
        lua.errorInvalidSelf(lualayout::ILayoutBlockType);
    return self;
}

template <class T>
std::shared_ptr<T> SelfAs(LuaState& lua, const char* typeName) {
    // A block of another class and a value that is no block both end as null here and raise the
    // same error.
    auto self = std::dynamic_pointer_cast<T>(Layout::ToBlock(lua, 1));
    if (!self)
        lua.errorInvalidSelf(typeName);
    return self;
}

RXValuePtr Arg(LuaState& lua, int idx) {
    return RXArgs::LuaHelperToRX(lua, idx);
}

// A padding of constant 0 is absent: that side keeps the parent's edge, with no computed value.
RXValuePtr PadArg(LuaState& lua, int idx) {
    RXValuePtr pad = Arg(lua, idx);
    const auto* constant = dynamic_cast<const RXConstant*>(pad.get());
    // Only a constant is tested. A reactive value that happens to be 0 now is kept, because it may
    // change later.
    if (constant && DynamicValue::LooseEquals(constant->value, Value(0.0)))
        return nullptr;
    return pad;
}

// Compares the exact type, so the number 5 is not text although Lua would convert it. Slice relies
// on this to tell sizes from side names.
bool IsText(LuaState& lua, int idx) {
    return lua.getTypeName(idx) == "string";
}

const BlockFlowDirection& DirectionArg(LuaState& lua, int idx) {
    // A value that is not text and an unknown direction name both give null, and so the same
    // error.
    const BlockFlowDirection* direction =
        IsText(lua, idx) ? BlockFlowDirection::Find(*lua.toString(idx)) : nullptr;
    if (!direction)
        lua.error("expected flow direction");
    return *direction;
}

// Pushes one new block as ILayoutBlock.
int Result(LuaState& lua, LayoutBlockPtr block) {
    Layout::PushBlock(lua, std::move(block));
    return 1;
}

int Pad(LuaState& lua) {
    LayoutBlockPtr self = Self(lua);
    // The stack top counts self as well, hence the subtraction. Zero, three or more than four
    // paddings raise the error below.
    switch (lua.getTop() - 1) {
        case 1: {
            RXValuePtr p = PadArg(lua, 2);
            return Result(lua, std::make_shared<PadBlock>(self, p, p, p, p));
        }
        case 2: {
            // PadBlock takes left, top, right, bottom. So pad(10, 4) gives 10 on the left and
            // right and 4 at the top and bottom.
            RXValuePtr h = PadArg(lua, 2), v = PadArg(lua, 3);
            return Result(lua, std::make_shared<PadBlock>(self, h, v, h, v));
        }
        case 4:
            return Result(lua, std::make_shared<PadBlock>(self, PadArg(lua, 2), PadArg(lua, 3),
                                                          PadArg(lua, 4), PadArg(lua, 5)));
        default:
            lua.error(
                "expected either (uniform_pad), (hor_pad, vert_pad), or (left_pad, top_pad, "
                "right_pad, bottom_pad)");
    }
}

// Cuts pieces off one after another and returns them in argument order, followed by what remains.
// For slice("left", 10, 20, "top", 5) the sizes at 3, 4 and 6 give three cuts, and with the
// remainder four results.
int Slice(LuaState& lua) {
    LayoutBlockPtr self = Self(lua);
    // Read before the loop, because the loop pushes its results onto the same stack and must not
    // take them for arguments.
    const int top = lua.getTop();
    LayoutBlockPtr remaining = self;
    const BlockSide* side = nullptr;
    int results = 0;
    for (int idx = 2; idx <= top; ++idx) {
        // A side stays selected until the next name, so several sizes can follow one side. A name
        // with no size after it has no effect.
        if (IsText(lua, idx)) {
            const std::string text = *lua.toString(idx);
            side = BlockSide::Find(text);
            if (!side)
                lua.error("invalid side '" + text + "'");
            continue;
        }
        if (!side)
            lua.error("slice side not selected");
        RXValuePtr size = Arg(lua, idx);
        Layout::PushBlock(lua,
                          std::make_shared<SliceBlock>(remaining, SliceBlock::Cut, *side, size));
        // The cut and the rest must share the same parent, side and size to complement each other,
        // so remaining moves on only after the cut has been built. The next size then applies to
        // this rest.
        remaining = std::make_shared<SliceBlock>(remaining, SliceBlock::Rest, *side, size);
        ++results;
    }
    // Without any size nothing was cut, and the script gets its own value back instead of a new
    // wrapper for the same block.
    if (remaining == self)
        lua.pushValue(1);
    else
        Layout::PushBlock(lua, remaining);
    return results + 1;
}

// Behind both "aspect" and "fit", which differ only in the last flag.
int Aspect(LuaState& lua, bool affectsScale) {
    LayoutBlockPtr self = Self(lua);
    return Result(lua, std::make_shared<AspectBlock>(self, Arg(lua, 2), Arg(lua, 3), Arg(lua, 4),
                                                     Arg(lua, 5), affectsScale));
}

int Fuse(LuaState& lua) {
    LayoutBlockPtr self = Self(lua);
    LayoutBlockPtr other = Layout::BlockArg(lua, 2);
    if (!other)
        lua.error("expected LayoutBlock as argument 2");
    static constexpr std::pair<std::string_view, int32_t> Bits[] = {
        {"left", FuseBlock::LeftBit},   {"top", FuseBlock::TopBit},
        {"right", FuseBlock::RightBit}, {"bottom", FuseBlock::BottomBit},
        {"scale", FuseBlock::ScaleBit},
    };
    int32_t mask = 0;
    const int top = lua.getTop();
    for (int idx = 3; idx <= top; ++idx) {
        if (!IsText(lua, idx))
            continue;
        const std::string text = *lua.toString(idx);
        // Each name sets its bit, so order and repetition do not matter: "left", "scale" gives
        // LeftBit | ScaleBit. Unknown names are ignored here, whereas slice raises an error for
        // them.
        for (const auto& [name, bit] : Bits)
            if (text == name)
                mask |= bit;
    }
    return Result(lua, std::make_shared<FuseBlock>(self, other, mask));
}

int Divide(LuaState& lua) {
    LayoutBlockPtr self = Self(lua);
    // One divider serves the whole call, so the parts are added to the same division in argument
    // order.
    BlockDivider divider(self, DirectionArg(lua, 2));
    const int top = lua.getTop();
    for (int idx = 3; idx <= top; ++idx)
        Layout::PushBlock(lua, divider.addBlock(Arg(lua, idx)));
    // Self and the direction are not parts: with a top of 5 there are three parts and three
    // results.
    return top < 3 ? 0 : top - 2;
}

int Flex(LuaState& lua) {
    LayoutBlockPtr self = Self(lua);
    // Pushed under the flex layout type and not as a plain block, since pack accepts no other
    // class.
    Layout::PushBlock(lua, std::make_shared<FlexLayout>(self, DirectionArg(lua, 2)),
                      lualayout::FlexLayoutType);
    return 1;
}

int Pack(LuaState& lua) {
    auto self = SelfAs<FlexLayout>(lua, lualayout::FlexLayoutType);
    const auto field = [&lua](const char* name) -> RXValuePtr {
        lua.getField(2, name);
        // The field is on top of the stack; its absolute index is passed so that it still names
        // the same slot if the conversion pushes values.
        RXValuePtr value = lua.isNil(-1) ? nullptr : Arg(lua, lua.getTop());
        // Removes the field again, so the second lookup starts from the same stack as the first.
        lua.pop();
        return value;
    };
    RXValuePtr weight = field("weight");
    RXValuePtr size = field("size");
    // One of the two is enough, and the missing one is passed on as null. A constant 0 counts as
    // given, since Arg does not drop it as PadArg does.
    if (!weight && !size)
        lua.error("required weight or size");
    return Result(lua, self->pack(std::move(weight), std::move(size)));
}

// Changes the block in place, so blocks derived from it earlier refer to the same, now retargeted
// object.
int SetTarget(LuaState& lua) {
    auto self = SelfAs<VariableBlock>(lua, lualayout::VariableBlockType);
    self->setTarget(Layout::BlockArg(lua, 2));
    return 0;
}

}  // namespace

Record BlockMethods() {
    return Record{
        {"pad", Fn(Pad)},
        {"offset", Fn([](LuaState& lua) {
             LayoutBlockPtr self = Self(lua);
             // PadArg is used here too, so an offset of constant 0 is passed as absent.
             return Result(lua,
                           std::make_shared<OffsetBlock>(self, PadArg(lua, 2), PadArg(lua, 3)));
         })},
        {"slice", Fn(Slice)},
        {"aspect", Fn([](LuaState& lua) { return Aspect(lua, false); })},
        {"fit", Fn([](LuaState& lua) { return Aspect(lua, true); })},
        {"align", Fn([](LuaState& lua) {
             LayoutBlockPtr self = Self(lua);
             // Arguments 4 and 5 may be left out and then default to one half; 2 and 3 have no
             // default.
             return Result(lua, std::make_shared<AlignBlock>(
                                    self, Arg(lua, 2), Arg(lua, 3),
                                    RXArgs::LuaHelperToRX(lua, 4, RXConstant::Half),
                                    RXArgs::LuaHelperToRX(lua, 5, RXConstant::Half)));
         })},
        {"scaleContent", Fn([](LuaState& lua) {
             LayoutBlockPtr self = Self(lua);
             return Result(lua, std::make_shared<ScaleBlock>(self, Arg(lua, 2)));
         })},
        {"fuse", Fn(Fuse)},
        {"divide", Fn(Divide)},
        {"flex", Fn(Flex)},
        {"anchor", Fn([](LuaState& lua) {
             LayoutBlockPtr self = Self(lua);
             return Result(
                 lua, std::make_shared<AnchorBlock>(self, Arg(lua, 2), Arg(lua, 3), Arg(lua, 4),
                                                    Arg(lua, 5), Arg(lua, 6), Arg(lua, 7)));
         })},
        {"pivot", Fn([](LuaState& lua) {
             LayoutBlockPtr self = Self(lua);
             // The same block as align with its first pair fixed at zero: pivot(a, b) corresponds
             // to align(0, 0, a, b).
             return Result(lua, std::make_shared<AlignBlock>(
                                    self, RXConstant::Zero, RXConstant::Zero,
                                    RXArgs::LuaHelperToRX(lua, 2, RXConstant::Half),
                                    RXArgs::LuaHelperToRX(lua, 3, RXConstant::Half)));
         })},
    };
}

// Makes the function that resolves block.key. The property names are tried first, so they hide a
// member of the same name on the type.
LuaFunctionPtr PropertyReader() {
    // Static storage lets the lambda use the table without capturing it, after this function has
    // returned.
    static constexpr std::pair<std::string_view, ILayoutBlock::Property> Properties[] = {
        {"left", ILayoutBlock::Left},
        {"top", ILayoutBlock::Top},
        {"right", ILayoutBlock::Right},
        {"bottom", ILayoutBlock::Bottom},
        {"width", ILayoutBlock::Width},
        {"height", ILayoutBlock::Height},
        {"contentWidth", ILayoutBlock::ContentWidth},
        {"contentHeight", ILayoutBlock::ContentHeight},
        {"scale", ILayoutBlock::ContentScale},
    };
    return Fn([](LuaState& lua) {
        if (IsText(lua, 2)) {
            const std::string key = *lua.toString(2);
            for (const auto& [name, property] : Properties)
                if (key == name) {
                    // Self is checked only once a property name has matched; method lookups skip
                    // this.
                    LayoutBlockPtr self = Self(lua);
                    RXArgs::PushAsValue(lua, self->getProperty(property));
                    return 1;
                }
        }
        const LuaType* type = lua.getObjectType(1);
        if (!type) {
            lua.pushNil();
            return 1;
        }
        // The key is copied to the top for the type's lookup, whose return value is passed on as
        // the number of results.
        lua.pushValue(2);
        return lua.doTypeIndex(*type);
    });
}

Record FlexLayoutMethods() {
    return Record{{"pack", Fn(Pack)}};
}

Record VariableBlockMethods() {
    return Record{{"setTarget", Fn(SetTarget)}};
}

}  // namespace kestrel::luablock
