// Feeds arbitrary save-file texts to the store's decoder. Besides never crashing, the decoder must agree with the
// encoder: whatever it accepts re-encodes to a text that decodes to the same table, and the Base64 it accepts is
// the encoder's own (padding aside).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/savecodec.h"
#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const std::optional<std::string> bytes = savecodec::fromBase64(text)) {
    std::string padded = text;
    while (padded.size() % 4 != 0) padded += '=';
    if (savecodec::toBase64(*bytes) != padded) std::abort();
  }

  const std::optional<settings::Table> table = settings::decode(text);
  if (!table) return 0;
  const std::string again = settings::encode(*table);
  // A table too small to reach the 10 characters of a save (such as an empty one) reads back as no data.
  if (again.size() < 10) return 0;
  const std::optional<settings::Table> back = settings::decode(again);
  if (!back || *back != *table) std::abort();
  return 0;
}
