#pragma once
// The application's directory of symbols by name, filled by the bundle reader. A name with
// no symbol is reported once ("Missing symbol '...'", sender "Display") and from then on
// stands for the shared empty symbol, so create never gives null.

#include <map>
#include <memory>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/NullDisplayTemplate.h"

namespace kestrel {

class DisplayCollection {
public:
    DisplayCollection();

    // Stores, replacing; raises for a null template.
    void addTemplate(const std::string& name, DisplayTemplatePtr symbol);
    // A new instance of getTemplate(name).
    DisplayObjectRef create(const std::string& name);
    // The stored template or null, without a warning.
    DisplayTemplatePtr findTemplate(const std::string& name) const;
    // Every stored name beginning with the prefix, with its template.
    std::map<std::string, DisplayTemplatePtr> findPrefixedTemplates(
        const std::string& prefix) const;
    // The stored template; for a name without one, the null template, stored under the name
    // after the warning.
    DisplayTemplatePtr getTemplate(const std::string& name);
    // Forgets every template.
    void reset() { templates_.clear(); }

    const DisplayTemplatePtr& nullTemplate() const { return null_; }

private:
    std::map<std::string, DisplayTemplatePtr> templates_;
    DisplayTemplatePtr null_;
};

}  // namespace kestrel
