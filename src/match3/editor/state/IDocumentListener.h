#pragma once
// What the editor's document reports to its one listener, the editor context.

#include <string>

namespace match3 {

class Level;

class IDocumentListener {
public:
    virtual ~IDocumentListener() = default;
    // The working level has new content; fromPreviousState is true for undo and redo.
    virtual void onLevelReload(Level& level, bool fromPreviousState) = 0;
    // The dirty flag changed through an edit, an undo or redo, the working file check or a
    // save.
    virtual void onDirtyChanged(bool dirty) = 0;
    // The autosave record is out of date; the listener arranges a later syncSharedObject().
    virtual void requestSharedObjectSync() = 0;
    virtual void notifyWorkingPathMissing(const std::string& path) = 0;
    // Another program changed the working file; wasDirty is the flag from before the check.
    virtual void notifyWorkingPathChanged(const std::string& path, bool wasDirty) = 0;
    virtual void notifyWorkingPathSaveFailed(const std::string& path) = 0;
    // Level bytes read from the path are no level (the context's open path reports it).
    virtual void notifyLoadFailed(const std::string& path, const std::string& error) = 0;
};

}  // namespace match3
