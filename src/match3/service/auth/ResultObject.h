#pragma once
// A result of a value type carried as a native object inside a Value, so that a receiver
// finds it with objectAs<T>().

#include <memory>
#include <utility>

#include "data/Value.h"

namespace match3 {

template <class T>
class ResultObject final : public kestrel::Object, public T {
public:
    explicit ResultObject(T value) : T(std::move(value)) {}

    static kestrel::Value Of(T value) {
        return kestrel::Value(std::make_shared<ResultObject>(std::move(value)));
    }
};

}  // namespace match3
