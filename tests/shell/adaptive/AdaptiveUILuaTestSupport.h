#pragma once
// A display test context with "core.adaptive.rx", "core.adaptive.layout" and
// "core.adaptive.ui" in the globals "rx", "layout" and "ui", the screen block in "s", a text
// style in "style" and the English texts "greet" ("Hi <b>#name</b>!") and "count" ("#n
// taps").

#include <string>

#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/DisplayLuaTestSupport.h"
#include "text/TextManager.h"

namespace kestrel::adaptivetest {

class AdaptiveUILuaTest : public displaytest::DisplayLuaTest {
protected:
    void SetUp() override {
        DisplayLuaTest::SetUp();
        texts.addLocalization("en-US", Locale::Get("en-US"));
        ByteArray table = ByteArray::fromString(
            "id,en-US\n"
            "greet,Hi <b>#name</b>!\n"
            "count,#n taps\n");
        texts.parseCSV(table);
        texts.select("en-US");
        run("rx = require('core.adaptive.rx') layout = require('core.adaptive.layout')"
            " ui = require('core.adaptive.ui') s = layout.GetScreenBlock()"
            " style = display.CreateTextStyle({})");
    }
    void TearDown() override {
        DisplayLuaTest::TearDown();
        texts.reset();
    }

    std::string text(const std::string& expression) {
        Value v = eval("return " + expression);
        return v.isString() ? v.asString() : "(not a text)";
    }
    LuaAdaptiveUI& uiModule() {
        return *std::static_pointer_cast<LuaAdaptiveUI>(context.module(LuaAdaptiveUI::Name));
    }

    TextManager& texts = TextManager::Instance();
};

}  // namespace kestrel::adaptivetest
