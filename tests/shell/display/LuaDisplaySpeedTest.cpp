/*
 * Times 60 frames of moving 1,000 boxes from a Lua function, then the same moves made directly on
 * the nodes' transforms, and prints both with their ratio. Both passes work on the same nodes, one
 * after the other, so the final position shows that each pass really ran.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <vector>

#include "shell/display/DisplayLuaTestSupport.h"

namespace kestrel {
namespace {

using displaytest::DisplayLuaTest;

constexpr int Sprites = 1000;
constexpr int Frames = 60;

double SecondsOf(const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < Frames; ++f)
        frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The figure asked of the module: 1,000 sprites (filled boxes) moved by a Lua update every
// frame against the same moves made in C++. Reported, not checked: timings depend on the
// machine.
TEST_F(DisplayLuaTest, SpeedOfALuaUpdateAgainstTheSameMovesInCpp) {
    run("sprites = {} local scene = display.GetScene() "
        "for i = 1, " +
        std::to_string(Sprites) +
        " do local s = display.CreateRoundRect(0x336699, 0) scene:appendChild(s) "
        "sprites[i] = s end "
        "function update() for i = 1, #sprites do local s = sprites[i] "
        "s:setPosition(s:getX() + 1, i) end end");
    std::vector<DisplayObject*> nodes;
    // Siblings come in the order they were appended, so nodes[i] is sprites[i + 1] in Lua and both
    // passes give it the same y.
    for (DisplayObject* c = scene().firstChild(); c; c = c->nextSibling())
        nodes.push_back(c);
    ASSERT_EQ(nodes.size(), static_cast<size_t>(Sprites));

    lua().getGlobal("update");
    // Held in the registry so that the timed loop does not look up a global each frame; the entry
    // is removed after timing.
    const int update = lua().putRegistry();
    auto luaMoves = [&] {
        lua().getRegistry(update);
        lua().call(0, 0);
    };
    auto cppMoves = [&] {
        for (size_t i = 0; i < nodes.size(); ++i) {
            Transform2D& t = nodes[i]->transform();
            t.setPosition(t.x() + 1, static_cast<double>(i + 1));
        }
    };
    const double luaTime = SecondsOf(luaMoves);
    const double cppTime = SecondsOf(cppMoves);
    lua().removeRegistry(update);
    // Each pass adds 1 per frame from x = 0, so 60 + 60 = 120.
    EXPECT_EQ(nodes[0]->transform().x(), 2 * Frames);

    // The floor keeps the division defined if the C++ pass measures as zero.
    const double ratio = luaTime / std::max(cppTime, 1e-9);
    std::cout << Sprites << " sprites, ms a frame: moved in Lua " << luaTime * 1000 / Frames
              << ", in C++ " << cppTime * 1000 / Frames << ", ratio " << ratio << "\n";
    RecordProperty("lua_to_cpp_ratio", std::to_string(ratio));
}

}  // namespace
}  // namespace kestrel
