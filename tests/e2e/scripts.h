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

// The script's lines from the one that starts with `from` (included) up to the one that starts with `to`
// (excluded; empty: to the end).
inline std::string section(const std::string& script, const std::string& from, const std::string& to = "") {
  std::istringstream in(script);
  std::string out;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside && line.rfind(from, 0) == 0) inside = true;
    if (inside && !to.empty() && line.rfind(to, 0) == 0) break;
    if (inside) out += line + "\n";
  }
  return out;
}

}  // namespace e2e
