#include "core/config.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "eng.h"

namespace config {

std::string directory() {
  if (const char* env = std::getenv("ZORBIC_CONFIG"); env && *env) return env;
  // An installed program keeps its settings beside its assets; one in its build tree reads the sources' own.
  if (const std::string& data = eng::platform::programDataDir(); !data.empty()) return data + "/config";
#ifdef ZORBIC_CONFIG_DIR
  return ZORBIC_CONFIG_DIR;
#else
  return "config";
#endif
}

namespace {

// The files read since the game started, by path: each is read and parsed once (a missing or broken file is
// remembered as discarded). The game's start forgets them, so an edited file is read anew at the next start.
std::map<std::string, nlohmann::json>& readFiles() {
  static std::map<std::string, nlohmann::json> files;
  return files;
}

const nlohmann::json& parsed(const std::string& path) {
  auto& files = readFiles();
  if (auto it = files.find(path); it != files.end()) return it->second;
  // A handful of files are read; a folder changed many times within one start only costs reading again.
  if (files.size() >= 16) files.clear();
  nlohmann::json root(nlohmann::json::value_t::discarded);
  if (std::ifstream in(path, std::ios::binary); in) {
    std::stringstream content;
    content << in.rdbuf();
    root = nlohmann::json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
  }
  return files.emplace(path, std::move(root)).first->second;
}

}  // namespace

void forgetReadFiles() { readFiles().clear(); }

std::string text(const std::string& file, const std::string& dottedKey) {
  const nlohmann::json& root = parsed(directory() + "/" + file);
  if (root.is_discarded()) return "";

  const nlohmann::json* node = &root;
  std::string::size_type start = 0;
  while (start <= dottedKey.size()) {
    const auto dot = dottedKey.find('.', start);
    const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (node->is_array()) {
      // A list is indexed by a number part: "editions.0.title".
      char* end = nullptr;
      const unsigned long i = std::strtoul(part.c_str(), &end, 10);
      if (part.empty() || *end != '\0' || i >= node->size()) return "";
      node = &(*node)[i];
    } else {
      if (!node->is_object()) return "";
      const auto it = node->find(part);
      if (it == node->end()) return "";
      node = &*it;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (node->is_string()) return node->get<std::string>();
  if (node->is_null() || node->is_object() || node->is_array()) return "";
  return node->dump();
}

}  // namespace config
