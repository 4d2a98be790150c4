#pragma once
// Finds the board's display symbols by short name along the current theme chain: for each
// theme from the current one through its parents, "GameField_" + suffix + "." + name for a
// theme with a suffix and "GameField." + name for one without; the first hit wins. Warning
// lookups substitute the fallback symbol "GameField.MissingObject" and log "Missing symbol:
// $(name)" (sender "GameResources") at every failed request; effects ("Effects." + name) are
// cached by name, so a missing effect warns once per builder.

#include <functional>
#include <string>
#include <unordered_map>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {
class ApplicationContext;
class DisplayCollection;
}  // namespace kestrel

namespace match3 {

class ResourceBuilder {
public:
    static constexpr const char* MissingSymbol = "GameField.MissingObject";

    // Takes the context's display collection and the fallback template (by exact name).
    // Must run before any lookup.
    void initialize(kestrel::ApplicationContext& context);

    kestrel::DisplayTemplatePtr findTemplate(const std::string& name) const;
    kestrel::DisplayTemplatePtr getTemplate(const std::string& name) const;
    kestrel::DisplayObjectRef createObject(const std::string& name) const;
    // Null without a message when no theme of the chain has the symbol.
    kestrel::DisplayObjectRef createObjectIfExists(const std::string& name) const;
    const kestrel::DisplayTemplatePtr& getEffect(const std::string& name);
    kestrel::DisplayObjectRef createEffect(const std::string& name);

    const kestrel::DisplayTemplatePtr& missingTemplate() const { return missingTemplate_; }

    // Told every full name the builder asks the display collection for, in order (the tests
    // compare the lookup order of a whole screen's load with the naming rules).
    void setLookupListener(std::function<void(const std::string&)> listener) {
        listener_ = std::move(listener);
    }

private:
    kestrel::DisplayCollection* display_ = nullptr;
    kestrel::DisplayTemplatePtr missingTemplate_;
    std::unordered_map<std::string, kestrel::DisplayTemplatePtr> effects_;
    std::function<void(const std::string&)> listener_;
};

}  // namespace match3
