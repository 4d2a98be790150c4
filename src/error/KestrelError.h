#pragma once
// The framework's own error: a short machine code, a message template and optional named
// parameters. Creating one logs a warning (sender "error").
// The code is read with code() (std::exception already owns the name what()).

#include <optional>
#include <string>

#include "data/Value.h"
#include "error/Error.h"

namespace kestrel {

class KestrelError : public Error {
public:
    KestrelError(std::string what, std::string why, std::shared_ptr<Record> params = nullptr);

    const std::string& code() const { return what_; }
    const std::string& why() const { return why_; }
    const std::shared_ptr<Record>& params() const { return params_; }
    // The parameter's value; undefined when there is no parameter record or no such key.
    Value getParam(std::string_view key) const;
    KestrelError& withParam(std::string key, Value value);
    // code, ": ", then the template filled from the parameters.
    std::string toString() const override;

private:
    std::string what_;
    std::string why_;
    std::shared_ptr<Record> params_;
};

}  // namespace kestrel
