#include "support/tempfolder.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for " + prefix);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;  // a test that already removed it is no fault of the folder's
  std::filesystem::remove_all(path_, ec);
}

std::string ownTemporaryFile(const std::filesystem::path& document) {
  return document.string() + "." + std::to_string(::getpid()) + ".tmp";
}

}  // namespace testsupport
