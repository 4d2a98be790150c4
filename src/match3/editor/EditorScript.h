#pragma once
// The ordered list of script files gathered for a level; it owns its entries.

#include <vector>

#include "match3/editor/EditorScriptFile.h"

namespace match3 {

class EditorScript {
public:
    EditorScript() = default;
    EditorScript(const EditorScript&) = delete;
    EditorScript& operator=(const EditorScript&) = delete;
    ~EditorScript() { reset(); }

    // Disposes every entry, last first.
    void reset();
    // Appends; the list takes ownership.
    void addFile(EditorScriptFile* file) { files_.push_back(file); }
    const std::vector<EditorScriptFile*>& files() const { return files_; }

private:
    std::vector<EditorScriptFile*> files_;
};

}  // namespace match3
