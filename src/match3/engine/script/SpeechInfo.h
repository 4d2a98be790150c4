#pragma once
// A speech of a level script: its message and where the board shows its bubble, at a height of
// the field view (SpeechAbsPosition) or beside a rectangle of cells (SpeechAnchor). Positions
// are reference-counted and shared between the engine's record and the bubbles on screen.

#include <cstdint>
#include <string>

#include "utils/RefCount.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class SpeechType {
public:
    const char* id;

    static const SpeechType Modal;
    static const SpeechType Light;
    static const SpeechType Sticky;
};

class SpeechPositionBase : public kestrel::RefCount {
public:
    static constexpr const char* AbsId = "abs";
    static constexpr const char* AnchorId = "anchor";

    virtual const char* getID() const = 0;
    // "id", then the kind's fields.
    virtual void store(kestrel::IStore& store) const;
    // A fresh position of the saved kind, filled. Raises EngineExternalError
    // "invalid_speech_pos" for a missing or unknown id.
    static SpeechPositionBase* Parse(kestrel::IRead& read);

protected:
    virtual void read(kestrel::IRead& read) = 0;
};

class SpeechAbsPosition final : public SpeechPositionBase {
public:
    static SpeechAbsPosition* Make(double fieldPoint, double speechPoint);
    const char* getID() const override { return AbsId; }
    void store(kestrel::IStore& store) const override;

    // Vertical points from -1 (top) through 0 (centre) to 1 (bottom): the point of the field
    // view and the point of the bubble placed on it.
    double fieldPoint = 0;
    double speechPoint = 0;

protected:
    void read(kestrel::IRead& read) override;
    void dispose() override;
};

class SpeechAnchor final : public SpeechPositionBase {
public:
    static constexpr int32_t AlignAuto = 0;
    static constexpr int32_t AlignOver = 1;
    static constexpr int32_t AlignUnder = 2;

    static SpeechAnchor* Make(int32_t align);
    const char* getID() const override { return AnchorId; }
    void store(kestrel::IStore& store) const override;

    int32_t align = AlignAuto;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

protected:
    void read(kestrel::IRead& read) override;
    void dispose() override;
};

class SpeechInfo {
public:
    // Takes one reference on the position (none allowed).
    static SpeechInfo* Make(std::string message, SpeechPositionBase* position);
    void dispose();
    // "message", then the "position" object when there is one.
    void store(kestrel::IStore& store) const;
    static SpeechInfo* Read(kestrel::IRead& read);

    const std::string& message() const { return message_; }
    SpeechPositionBase* position() const { return position_; }

private:
    std::string message_;
    SpeechPositionBase* position_ = nullptr;
};

}  // namespace match3
