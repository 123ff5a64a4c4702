/*
 * Starts the engine headless in this process, feeds it protocol lines one at a time and gathers
 * what it prints. Callbacks set before start-up fill the output and error lists, and a dump is
 * read back from the end of the output list. Teardown order matters: the engine stops first, then
 * the callbacks go, and only then the members they write to.
 */
#include "support/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/platform.h"

Harness::Harness(HarnessOptions o, std::function<void()> startup) {
  documentsDir_ = o.documentsDir;
  if (documentsDir_.empty()) {
    ownDocuments_ = std::make_unique<testsupport::TempFolder>("zorbic-docs");
    documentsDir_ = ownDocuments_->string();
  }
  eng::platform::Options opts;
  opts.setHeadless();
  opts.seed = o.seed;
  opts.documentsDir = documentsDir_;
  opts.width = o.width;
  opts.height = o.height;
  opts.platformName = o.platform;
  opts.platformVersion = o.platformVersion;
  opts.assetDir = o.assetDir;
  opts.controlsCard = o.controlsCard;
  // Set before the engine starts, so lines printed during start-up are kept too. The lambdas hold
  // `this`, so the destructor has to clear them.
  eng::platform::setProtocolOutput([this](const std::string& line) { output_.push_back(line); });
  eng::platform::setProtocolErrorOutput([this](const std::string& line) { errors_.push_back(line); });
  eng::platform::startHeadless(
      opts, startup ? startup : [] {});
  // ZORBIC_RECORD_SCRIPT=FILE keeps every line this run is sent, as a script the headless runner replays with the
  // flags written at its top (the benchmarks replay a whole run recorded this way).
  if (const char* path = std::getenv("ZORBIC_RECORD_SCRIPT"); path != nullptr && *path != '\0') {
    record_ = std::make_unique<std::ofstream>(path, std::ios::trunc);
    *record_ << "# zorbic --headless --seed " << o.seed << " --size " << o.width << "x" << o.height << " --platform "
             << o.platform << " --platform-version " << o.platformVersion << "\n";
  }
}

Harness::~Harness() {
  // A folder the harness made is a member, so it still exists while the engine shuts down.
  eng::platform::shutdown();
  eng::platform::setProtocolOutput(nullptr);
  eng::platform::setProtocolErrorOutput(nullptr);
}

void Harness::run(const std::string& lines) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    if (record_) *record_ << line << "\n";
    eng::platform::runCommandLine(line, ++lineNumber_);
  }
}

std::string Harness::dumpText() {
  // Tells a fresh dump from an older line: without the count, a silent dump would return whatever
  // was printed last.
  const size_t before = output_.size();
  run("dump");
  if (output_.size() == before) throw std::runtime_error("dump printed nothing");
  return output_.back();
}

nlohmann::json Harness::dump() { return nlohmann::json::parse(dumpText()); }
