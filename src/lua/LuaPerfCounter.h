#pragma once
// Times nested module scopes and named groups of work inside them in whole milliseconds of
// the platform clock, and logs the tree (debug level, sender "LuaPerfCounter") when the
// outermost scope closes. A scope's self time leaves out its child scopes; a group's self
// time leaves out the child scopes that ended while it was the innermost open group.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class PrettyPrinter;

class LuaPerfCounter {
public:
    struct ModuleScopeGroup {
        std::string name;
        int64_t start = 0, end = 0, total = 0, childTime = 0, self = 0;
        std::vector<std::unique_ptr<ModuleScopeGroup>> children;
        ModuleScopeGroup* parent = nullptr;
    };
    struct ModuleScope {
        std::string name;
        int64_t start = 0, end = 0, total = 0, childTime = 0, self = 0;
        std::vector<std::unique_ptr<ModuleScope>> children;
        std::vector<std::unique_ptr<ModuleScopeGroup>> groups;
        ModuleScopeGroup* openGroup = nullptr;
    };

    void pushModuleScope(const std::string& name);
    void popModuleScope();
    void beginGroup(const std::string& name);
    // Closes the innermost open group, whatever the name.
    void endGroup(const std::string& name);

    // The report of a closed scope, as it is logged.
    static std::string Report(const ModuleScope& scope);

private:
    static void Write(PrettyPrinter& out, const ModuleScope& scope);

    std::unique_ptr<ModuleScope> root_;
    std::vector<ModuleScope*> stack_;  // the open scopes, outermost first
};

}  // namespace kestrel
