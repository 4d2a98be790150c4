#pragma once
// The engine's holder of the sticky speech: the one speech of a level script that stays on
// screen, and so is part of every engine snapshot (the object "speech").

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class SpeechInfo;

class SpeechManager {
public:
    SpeechManager() = default;
    SpeechManager(const SpeechManager&) = delete;
    SpeechManager& operator=(const SpeechManager&) = delete;
    ~SpeechManager() { reset(); }

    void reset() { changeSticky(nullptr); }
    // Disposes the current sticky speech and keeps the given one; none clears.
    void changeSticky(SpeechInfo* speech);
    SpeechInfo* stickySpeech() const { return sticky_; }
    bool shouldStore() const { return sticky_ != nullptr; }
    // The "sticky" object, when there is a sticky speech.
    void store(kestrel::IStore& store) const;
    // Keeps the speech of a "sticky" object; without one nothing changes.
    void read(kestrel::IRead& read);

private:
    SpeechInfo* sticky_ = nullptr;
};

}  // namespace match3
