#pragma once
// The save file's format without any file around it: the store's table as one JSON object, and that JSON text in
// Base64. Kept apart from the store so that the decoder builds on its own (the fuzzer compiles just this file).
// settings::encode and settings::decode (core/settings.h) are defined with it.

#include <optional>
#include <string>
#include <string_view>

namespace savecodec {

// Base64 with the standard alphabet (A-Z a-z 0-9 + /), padded with '=' to a multiple of 4, no line breaks.
std::string toBase64(std::string_view bytes);
// The bytes of a Base64 text; nullopt for a character outside the alphabet, misplaced or excess padding, or
// leftover bits that are not zero. The closing padding may be left out.
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace savecodec
