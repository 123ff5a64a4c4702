#pragma once
// A fresh, empty folder under the system's temporary folder, removed with everything in it when the object goes.
// mkdtemp makes the name unique across processes, so suites that ctest runs side by side never share one.

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "zorbic-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The temporary file a document's replacement goes through when this process writes it: "<path>.<pid>.tmp".
std::string ownTemporaryFile(const std::filesystem::path& document);

}  // namespace testsupport
