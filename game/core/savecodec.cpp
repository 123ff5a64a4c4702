// The save file's format: Base64 of a JSON object of whole numbers and texts.

#include "core/savecodec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/settings.h"

namespace savecodec {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character, or -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string toBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> fromBase64(std::string_view text) {
  // Padding, when present, closes a group of four and is one or two characters long.
  size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) return std::nullopt;
  if (padding > 0 && text.size() % 4 != 0) return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - padding);
  // A last group of a single character carries fewer than 8 bits: no byte ends there.
  if (body.size() % 4 == 1) return std::nullopt;

  std::string out;
  out.reserve(body.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int bitCount = 0;
  for (char c : body) {
    const int v = sextet(c);
    if (v < 0) return std::nullopt;
    bits = (bits << 6 | static_cast<uint32_t>(v)) & 0xFFFFFF;
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out += static_cast<char>(bits >> bitCount & 0xFF);
    }
  }
  // The bits left over after the last byte must be zero, so that every byte string has one text.
  if (bitCount > 0 && (bits & ((1u << bitCount) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace savecodec

namespace settings {

std::string encode(const Table& t) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : t) {
    if (const long long* n = std::get_if<long long>(&value)) {
      object[key] = *n;
    } else {
      object[key] = std::get<std::string>(value);
    }
  }
  // A text that is not valid UTF-8 is written with replacement characters rather than lost with the whole save.
  return savecodec::toBase64(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<Table> decode(const std::string& text) {
  if (text.size() < 10) return std::nullopt;
  const std::optional<std::string> json = savecodec::fromBase64(text);
  if (!json) return std::nullopt;
  const nlohmann::json parsed = nlohmann::json::parse(*json, nullptr, /*allow_exceptions=*/false);
  // A parse failure, or JSON that is valid but not an object (an array, a number), gives no data.
  if (!parsed.is_object()) return std::nullopt;

  Table table;
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      table[key] = value.get<std::string>();
    } else if (value.is_number_integer() && !value.is_number_unsigned()) {
      table[key] = value.get<long long>();
    } else if (value.is_number_unsigned()) {
      const auto u = value.get<unsigned long long>();
      if (u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
        table[key] = static_cast<long long>(u);
      }
    } else if (value.is_number_float()) {
      // A whole number written as 3.0 by another encoder is still a whole number; 2.5 is not.
      const double d = value.get<double>();
      if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) {
        table[key] = static_cast<long long>(d);
      }
    }
    // Truth values, null, arrays and objects are dropped: the store holds only whole numbers and texts.
  }
  return table;
}

}  // namespace settings
