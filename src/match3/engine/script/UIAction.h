#pragma once
// A level script's request that the user interface fire one of the script's special actions
// when the player does something: when a swap or tap is refused, or when the player has been
// idle for a time. Pooled by kind: Make takes one, dispose gives it back.

#include <array>
#include <string>
#include <string_view>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

struct UIActionEvent {
    const char* id;

    static const UIActionEvent UnsuccessfulSwap;
    static const UIActionEvent PlayerSleeping;
    static const std::array<const UIActionEvent*, 2> All;
    // None for an id that is no event.
    static const UIActionEvent* Find(std::string_view id);
};

class UIAction {
public:
    static UIAction* Make(const UIActionEvent& event, std::string specialAction);
    virtual ~UIAction() = default;
    virtual void dispose();
    // "id" (the kind), "event" and "specialAction".
    virtual void store(kestrel::IStore& store) const;

    const UIActionEvent& event() const { return *event_; }
    const std::string& specialAction() const { return specialAction_; }

protected:
    void initialize(const UIActionEvent& event, std::string specialAction);
    void deinitialize() { specialAction_.clear(); }
    virtual const char* getID() const { return "normal"; }

private:
    const UIActionEvent* event_ = &UIActionEvent::UnsuccessfulSwap;
    std::string specialAction_;
};

// Fires once the player has been idle for `time` seconds.
class UIActionPlayerSleeping final : public UIAction {
public:
    static UIActionPlayerSleeping* Make(const UIActionEvent& event, std::string specialAction,
                                        double time);
    void dispose() override;
    void store(kestrel::IStore& store) const override;
    double time() const { return time_; }

protected:
    const char* getID() const override { return "playerSleeping"; }

private:
    double time_ = 0;
};

struct UIActionRegistry {
    static constexpr const char* NormalAction = "normal";
    static constexpr const char* PlayerSleeping = "playerSleeping";
    // One saved action; none for an unknown kind or a kind that does not fit its event.
    // Raises EngineExternalError "invalid_uiaction_event" for a missing or unknown event.
    static UIAction* Read(kestrel::IRead& read);
};

}  // namespace match3
