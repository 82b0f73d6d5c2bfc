#include "engine/data/json/Utf8.h"

namespace engine {

size_t Utf8CharacterLength(std::string_view text, size_t index, size_t& invalid) {
    const auto byte = [&](size_t k) {
        return static_cast<unsigned char>(text[index + k]);
    };
    const unsigned char lead = byte(0);
    invalid = 1;
    if (lead < 0x80) {
        return 1;
    }
    size_t length;
    unsigned char low = 0x80; // the range of the second byte; later bytes are always 0x80..0xBF
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const bool inRange =
            index + k < text.size() && byte(k) >= (k == 1 ? low : 0x80) && byte(k) <= (k == 1 ? high : 0xBF);
        if (!inRange) {
            // The maximal ill-formed part: the lead and the continuation bytes that were still possible.
            invalid = k;
            return 0;
        }
    }
    return length;
}

} // namespace engine
