/*
 * Builds a tree of timed module scopes and groups and turns it into text once the outermost scope
 * closes. The tree owns its nodes through root_ and the child lists, while stack_ and openGroup
 * are plain pointers to the open ones. Groups belong to the innermost open scope, so a group has
 * to be ended before its scope is popped or another scope is pushed over it and left open.
 */
#include "lua/LuaPerfCounter.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "platform/Platform.h"
#include "utils/PrettyPrinter.h"

namespace kestrel {
namespace {

int64_t Now() {
    return platform::Platform::clock().nowMs();
}

}  // namespace

void LuaPerfCounter::pushModuleScope(const std::string& name) {
    auto scope = std::make_unique<ModuleScope>();
    scope->name = name;
    ModuleScope* raw = scope.get();
    if (stack_.empty())
        root_ = std::move(scope);
    else
        stack_.back()->children.push_back(std::move(scope));
    stack_.push_back(raw);
    // The clock is read last, so the bookkeeping above does not count towards the scope.
    raw->start = Now();
}

void LuaPerfCounter::popModuleScope() {
    if (stack_.empty())
        throw Error("No module scope to pop");
    ModuleScope* scope = stack_.back();
    stack_.pop_back();
    scope->end = Now();
    scope->total = scope->end - scope->start;
    // Child scopes have closed by now and added their totals: 50 ms with children of 20 and 10 ms
    // leaves 20 ms of self time.
    scope->self = scope->total - scope->childTime;
    if (!stack_.empty()) {
        ModuleScope* parent = stack_.back();
        parent->childTime += scope->total;
        if (parent->openGroup)
            parent->openGroup->childTime += scope->total;
        return;
    }
    // Taking the tree out of root_ leaves the counter empty for the next push; the tree is freed
    // on return.
    std::unique_ptr<ModuleScope> closed = std::move(root_);
    Log.debug("LuaPerfCounter", "Lua performance statistics:\n$(data)",
              Record{{"data", Report(*closed)}});
}

void LuaPerfCounter::beginGroup(const std::string& name) {
    if (stack_.empty())
        throw Error("No module scope to begin group");
    ModuleScope* scope = stack_.back();
    auto group = std::make_unique<ModuleScopeGroup>();
    ModuleScopeGroup* raw = group.get();
    // A group begun inside another carries the outer name too: "b" within "a" becomes "a.b".
    if (ModuleScopeGroup* open = scope->openGroup) {
        group->name = open->name + "." + name;
        group->parent = open;
        open->children.push_back(std::move(group));
    } else {
        group->name = name;
        scope->groups.push_back(std::move(group));
    }
    scope->openGroup = raw;
    raw->start = Now();
}

void LuaPerfCounter::endGroup(const std::string&) {
    if (stack_.empty())
        throw Error("No module scope to end group");
    ModuleScope* scope = stack_.back();
    ModuleScopeGroup* group = scope->openGroup;
    if (!group)
        throw Error("No group to end");
    group->end = Now();
    group->total = group->end - group->start;
    group->self = group->total - group->childTime;
    // The enclosing group is open again, or none when this was a top-level group.
    scope->openGroup = group->parent;
}

// Gives one line for a scope, such as "Module m: 50ms (self: 20ms, load: 5ms)", then its child
// scopes indented below it.
void LuaPerfCounter::Write(PrettyPrinter& out, const ModuleScope& scope) {
    std::string line = "Module " + scope.name + ": " + std::to_string(scope.total) +
                       "ms (self: " + std::to_string(scope.self) + "ms";
    for (const auto& group : scope.groups)
        line += ", " + group->name + ": " + std::to_string(group->self) + "ms";
    out.writeLine(line + ")");
    out.indent();
    for (const auto& child : scope.children)
        Write(out, *child);
    out.unindent();
}

std::string LuaPerfCounter::Report(const ModuleScope& scope) {
    PrettyPrinter out;
    Write(out, scope);
    return out.collectOutput();
}

}  // namespace kestrel
