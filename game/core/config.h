#pragma once
// Build settings kept as JSON files in config/ (service keys and ids, store addresses, the promotion): read by
// file name and a dotted key, e.g. config::text("services.json", "analytics.key").

#include <string>

namespace config {

// The folder the files are read from: the environment's ZORBIC_CONFIG when set, else the build's config folder.
std::string directory();
// The value at the dotted key as text (a number part indexes a list: "editions.0.title") (numbers and truth values as
// their JSON text); empty when the file, the key or the value is missing, or the file is not JSON.
// Each file is read once (at its first call) until forgetReadFiles.
std::string text(const std::string& file, const std::string& dottedKey);
// The next call of text reads its file anew: the game's start calls it.
void forgetReadFiles();

}  // namespace config
