#pragma once
// An in-process run of the game driven through the command protocol, as the headless runner drives it: tests
// send script lines and read the dump back as JSON.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/tempfolder.h"

struct HarnessOptions {
  uint32_t seed = 1;
  std::string documentsDir;  // empty: a fresh folder for this harness, removed with it
  int width = 1440, height = 960;
  std::string platform = "Linux";
  std::string platformVersion = "6.1.0";
  std::string assetDir;       // empty: the build's assets
  bool controlsCard = false;  // a first launch shows the controls card, as in a window
};

struct Harness {
  // Starts the engine headless with these options and runs `startup` (the game's start-up, or a test's).
  explicit Harness(HarnessOptions o = {}, std::function<void()> startup = nullptr);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Runs protocol lines (several separated by newlines); line numbers count on from earlier calls.
  void run(const std::string& lines);
  // Runs "dump" and parses the line it prints.
  nlohmann::json dump();
  // The last dump line as printed.
  std::string dumpText();

  // Everything the protocol printed, and the error lines it reported, so far.
  const std::vector<std::string>& output() const { return output_; }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::string& documentsDir() const { return documentsDir_; }

 private:
  std::vector<std::string> output_, errors_;
  std::string documentsDir_;
  std::unique_ptr<testsupport::TempFolder> ownDocuments_;  // when no folder was given
  int lineNumber_ = 0;
  std::unique_ptr<std::ofstream> record_;  // the lines sent, when ZORBIC_RECORD_SCRIPT names a file
};
