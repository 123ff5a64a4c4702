#pragma once
// The recorded scripts of a player's moves, kept beside the e2e tests in scripts/.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

inline std::string readScript(const char* name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "scripts" / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
