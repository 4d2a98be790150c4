#pragma once
// A counted boolean source that a choice reads to pick its branch.

namespace kestrel {

class IChoiceValue {
public:
    virtual void incRef() = 0;
    virtual void decRef() = 0;
    virtual bool readValue() = 0;

protected:
    ~IChoiceValue() = default;
};

}  // namespace kestrel
