#include "core/config.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace config {

std::string directory() {
  if (const char* env = std::getenv("ZORBIC_CONFIG"); env && *env) return env;
#ifdef ZORBIC_CONFIG_DIR
  return ZORBIC_CONFIG_DIR;
#else
  return "config";
#endif
}

std::string text(const std::string& file, const std::string& dottedKey) {
  std::ifstream in(directory() + "/" + file, std::ios::binary);
  if (!in) return "";
  std::stringstream content;
  content << in.rdbuf();
  const nlohmann::json root = nlohmann::json::parse(content.str(), nullptr, /*allow_exceptions=*/false);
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
