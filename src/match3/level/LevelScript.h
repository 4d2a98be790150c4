#pragma once
// A level's script: the module path of its main script and the chunks built from it, which
// the engine loads and runs in list order. The script owns its chunks.

#include <optional>
#include <string>
#include <vector>

namespace match3 {

class ScriptChunk;

class LevelScript {
public:
    LevelScript() = default;
    LevelScript(const LevelScript&) = delete;
    LevelScript& operator=(const LevelScript&) = delete;
    ~LevelScript() { clearChunks(); }

    // Appends; the script takes ownership.
    void addChunk(ScriptChunk* chunk) { chunks_.push_back(chunk); }
    // Disposes every chunk, last first.
    void clearChunks();
    // No main script and no chunks.
    void reset();
    // Exchanges the main names and the chunks of the two scripts.
    void swap(LevelScript& other) {
        main.swap(other.main);
        chunks_.swap(other.chunks_);
    }
    const std::vector<ScriptChunk*>& chunks() const { return chunks_; }

    std::optional<std::string> main;

private:
    std::vector<ScriptChunk*> chunks_;
};

}  // namespace match3
