#pragma once
// The application's directory of symbols by name, filled by the bundle reader. A name with
// no symbol is reported once ("Missing symbol '...'", sender "Display") and from then on
// stands for the shared empty symbol, so create never gives null. Text formats by name work
// the same way, standing in the default text format for a missing name; the format registered
// as "Text.Default" is copied onto that default object, which keeps its identity, so texts
// already styled by it see the change.

#include <map>
#include <memory>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/NullDisplayTemplate.h"
#include "platform/text/TextFormat.h"

namespace kestrel {

using TextFormatPtr = std::shared_ptr<platform::TextFormat>;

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
    // Stores, replacing; "Text.Default" is first copied onto the default text format. Raises for
    // a null format.
    void addTextFormat(const std::string& name, TextFormatPtr format);
    // The stored format; for a name without one, the default text format, stored under the name
    // after the warning "Missing text format '...'".
    TextFormatPtr getTextFormat(const std::string& name);
    // The stored format or null, without a warning.
    TextFormatPtr findTextFormat(const std::string& name) const;
    const TextFormatPtr& getDefaultTextFormat() const { return defaultFormat_; }

    // Forgets every template; the text formats and the default text format stay.
    void reset() { templates_.clear(); }

    const DisplayTemplatePtr& nullTemplate() const { return null_; }

private:
    std::map<std::string, DisplayTemplatePtr> templates_;
    DisplayTemplatePtr null_;
    std::map<std::string, TextFormatPtr> formats_;
    TextFormatPtr defaultFormat_;
};

}  // namespace kestrel
