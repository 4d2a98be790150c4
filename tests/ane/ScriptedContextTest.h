/*
 * Swaps the process-wide native extension for a scripted one during a test and puts the former one
 * back afterwards. A derived test first sets native, through install or by itself, then uses
 * wrappers from TessaroANE and reads back what reached the native side. calls and emit use native
 * without a check, so they need that step first. Wrappers are reset around a swap, because one
 * made earlier would still belong to the former native half.
 */
#pragma once
// Test fixture for the context wrappers: the scripted native half installed from a JSON
// script (the one record format), frames of the headless host, and the calls each context
// received written as "name(arg, ...)" (texts quoted, bytes in hexadecimal).

#include <memory>
#include <string>
#include <vector>

#include "ane/TessaroANE.h"
#include "ane/utils/NativeScriptReader.h"
#include "data/NumberText.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"

namespace ane_testing {

// Arrays call this again for each item, so a number 1 and a text a come out as [1, "a"]. Quotes
// inside a text are not escaped, and kinds without a case give just their kind name.
inline std::string Written(const kestrel::platform::NativeValue& value) {
    using Kind = kestrel::platform::NativeValue::Kind;
    switch (value.kind) {
        case Kind::Text:
            return "\"" + value.text + "\"";
        case Kind::Number:
            return kestrel::NumberText::format(value.number);
        case Kind::Boolean:
            return value.boolean ? "true" : "false";
        case Kind::Bytes: {
            static const char* digits = "0123456789abcdef";
            std::string hex;
            for (uint8_t b : value.bytes) {
                // High half first, always two digits: 0x1f gives 1 and then f.
                hex += digits[b >> 4];
                hex += digits[b & 15];
            }
            return "<" + hex + ">";
        }
        case Kind::Array: {
            std::string out = "[";
            for (size_t i = 0; i < value.items.size(); ++i)
                out += (i ? ", " : "") + Written(value.items[i]);
            return out + "]";
        }
        default:
            return value.kindName();
    }
}

class ScriptedContextTest : public promise_testing::PromiseTest {
protected:
    // The body runs before the members are destroyed, so native still exists while the wrappers
    // are dropped and the former extension returns to its place.
    ~ScriptedContextTest() override {
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(previous);
    }
    kestrel::platform::ScriptedNativeExtension& install(const std::string& json) {
        kestrel::TessaroANE::Instance().resetForTesting();
        // The script is read before native is assigned, so a refused script throws and leaves the
        // former object owned as it was.
        native = std::make_unique<kestrel::platform::ScriptedNativeExtension>(
            kestrel::NativeScriptReader::Read(json));
        kestrel::platform::NativeExtension::install(native.get());
        return *native;
    }
    // The calls the context of the type received, in order.
    std::vector<std::string> calls(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& call : native->calls()) {
            // The native half records the calls of all contexts in one list, so this picks out one
            // type and keeps its order.
            if (call.context != type)
                continue;
            std::string line = call.name + "(";
            for (size_t i = 0; i < call.args.size(); ++i)
                line += (i ? ", " : "") + Written(call.args[i]);
            out.push_back(line + ")");
        }
        return out;
    }
    void emit(const std::string& type, const std::string& code, const std::string& level) {
        native->emit(type, code, level);
    }

    std::unique_ptr<kestrel::platform::ScriptedNativeExtension> native;
    // Taken when the fixture is built, before a test can install anything, so it is the extension
    // that has to come back.
    kestrel::platform::NativeExtension* previous = kestrel::platform::NativeExtension::Instance();
};

}  // namespace ane_testing
