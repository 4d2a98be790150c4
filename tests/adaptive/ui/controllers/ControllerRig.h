#pragma once
// A headless scene for the touch controllers: a root with boxes, a Lua context whose recorder
// tables write each callback as "name" or "name(arg)" (an event argument as its type) into a
// transcript, and scripted fingers: "d id x y" (move there and press), "m id x y", "u id"
// (release), "c id" (cancel), "x id" (take the finger away), "f dt" (a frame update of the
// tree), each ended by ";".

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "display/events/EventTestKit.h"
#include "display/events/UserInputController.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "lua/LuaReference.h"
#include "lua/LuaTestSupport.h"

namespace kestrel::controllerrig {

struct Rig {
    platform::HeadlessHost host;
    LuaContext lua{"application"};
    DisplayObjectRef root = eventkit::Make("root", 0, 0, 1000, 1000);
    UserInputController input{root.get()};
    std::map<int, int32_t> fingers;

    Rig() {
        lua.openLibs();
        luatest::Eval(lua, R"(
            calls = {}
            local function text(a)
                if a == nil then return '' end
                if type(a) == 'table' then return '(' .. a.type .. ')' end
                return '(' .. tostring(a) .. ')'
            end
            function recorder()
                return setmetatable({}, {__index = function(_, k)
                    return function(a) calls[#calls + 1] = k .. text(a) end
                end})
            end)");
        input.resize(1000, 1000, 1000, 1000);
    }
    // Disposing the tree lets widgets drop their blocks, which hold the root.
    ~Rig() {
        if (!root->disposed())
            root->dispose();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // A box under the root, or under parent.
    DisplayObjectRef box(const std::string& id, double x, double y, double w, double h,
                         DisplayObject* parent = nullptr) {
        DisplayObjectRef b = eventkit::Make(id, x, y, w, h);
        (parent ? parent : root.get())->appendChild(b.get());
        return b;
    }

    std::shared_ptr<LuaReference> ref(const std::string& source) {
        lua.loadNamedString("=rig", "return " + source);
        lua.call(0, 1);
        auto r = lua.toReference(-1);
        lua.pop();
        return r;
    }
    std::shared_ptr<LuaReference> recorder() { return ref("recorder()"); }
    std::shared_ptr<LuaReference> counter(const std::string& name) {
        return ref("function() calls[#calls + 1] = '" + name + "' end");
    }

    // The callbacks since the last call, joined by ",".
    std::string calls() {
        return luatest::Eval(lua, "local s = table.concat(calls, ',') calls = {} return s")
            .asString();
    }

    void run(const std::string& script) {
        std::istringstream in(script);
        std::string op;
        while (in >> op) {
            if (op == ";")
                continue;
            if (op == "f") {
                double dt;
                in >> dt;
                DisplayObjectUpdateList::Update(root.get(), dt);
                continue;
            }
            int id;
            in >> id;
            if (!fingers.count(id))
                fingers[id] = input.beginInput();
            const int32_t f = fingers[id];
            if (op == "d" || op == "m") {
                double x, y;
                in >> x >> y;
                input.moveTouch(f, x, y);
                if (op == "d")
                    input.beginTouch(f);
            } else if (op == "u") {
                input.endTouch(f);
            } else if (op == "c") {
                input.cancelTouch(f);
            } else if (op == "x") {
                input.endInput(f);
                fingers.erase(id);
            }
            input.process();
        }
    }

    // Moves finger id from (x, y) by (dx, dy) per frame of dt for n frames.
    void glide(int id, double x, double y, double dx, double dy, int n, double dt) {
        for (int i = 1; i <= n; ++i) {
            std::ostringstream s;
            s.precision(17);
            s << "m " << id << " " << x + dx * i << " " << y + dy * i << " ; f " << dt;
            run(s.str());
        }
    }
};

}  // namespace kestrel::controllerrig
