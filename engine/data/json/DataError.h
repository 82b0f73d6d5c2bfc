#pragma once
// Bad data in a file or a text: malformed JSON, an unknown type or field, a value of the wrong type, a
// dangling reference. The message is one line that names the source and the field.
#include "engine/core/Error.h"

namespace engine {

class DataError : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "DataError"; }
};

} // namespace engine
