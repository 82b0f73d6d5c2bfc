#pragma once
// UTF-8 checks shared by the JSON writer and the error messages.
#include <cstddef>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 character at `index` (1 for ASCII), or, when the bytes there are not
// one, 0 and in `invalid` how many bytes form the ill-formed part (always at least 1).
size_t Utf8CharacterLength(std::string_view text, size_t index, size_t& invalid);

} // namespace engine
