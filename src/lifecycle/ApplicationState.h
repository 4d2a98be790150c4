#pragma once
// The two activity states of the application, shared instances compared by identity.

namespace kestrel {

class ApplicationState {
public:
    static const ApplicationState Active;
    static const ApplicationState Inactive;

    const char* id() const { return id_; }

private:
    constexpr explicit ApplicationState(const char* id) : id_(id) {}
    const char* id_;
};

}  // namespace kestrel
