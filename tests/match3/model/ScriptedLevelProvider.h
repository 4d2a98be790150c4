#pragma once
// A level provider for the tests of the match values, seen through plain texts: the provider's
// reference type must not meet the match level's in one file.

#include <memory>
#include <string>
#include <vector>

namespace match3 {
class LevelProvider;
}

namespace match3::testsupport {

class ScriptedLevels {
public:
    ScriptedLevels();
    ~ScriptedLevels();

    // The bytes the provider has for the id; its answer's reference carries the hash.
    void add(const std::string& id, const std::string& bytes, const std::string& hash);
    // Answers wait for answerPending instead of coming within the request.
    void setDeferred(bool deferred);
    void answerPending();
    // "id#hash" of every request in order, each part empty when absent.
    const std::vector<std::string>& requests() const;
    LevelProvider& provider();

private:
    class Provider;
    std::unique_ptr<Provider> provider_;
};

}  // namespace match3::testsupport
