// The game run without one of the libraries a desktop build opens while it runs: a stand-in of that library's
// name, with none of its functions, is found first on the library path. The game must start and play on as it
// does with the library, through the same script: without SDL2_ttf its texts are still there but neither drawn nor
// measured with the font, without SDL2_image its pictures are missing and a screenshot cannot be written. Either
// way the player is told once on standard error which library is missing and what goes without it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
  int status = -1;  // the game's exit status; 128 and more for a signal
  json dump;
  std::string err;
  bool shot = false;  // the screenshot was written
  std::string shotBytes;
};

// A headless run from a first launch: the first tap, a dump and a screenshot. With a library file name, the
// stand-in under that name stands first on the library path.
GameRun runWithout(const char* library) {
  testsupport::TempFolder folder{"zorbic-missing-library"};
  const fs::path libs = folder / "libs", docs = folder / "docs", script = folder / "script.txt";
  fs::create_directories(libs);
  fs::create_directories(docs);
  if (library != nullptr) fs::create_symlink(ZORBIC_STAND_IN_LIBRARY, libs / library);
  const fs::path shot = folder / "shot.png";
  std::ofstream(script) << "wait 500\ntap 237 160\nwait 500\ndump\nscreenshot " << shot.string() << "\nscreenshot "
                        << shot.string() << "\nexit\n";
  const std::string command = "LD_LIBRARY_PATH='" + libs.string() + "'${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} " +
                              "SDL_AUDIODRIVER=dummy '" ZORBIC_BINARY "' --headless --seed 3 --documents '" +
                              docs.string() + "' --script '" + script.string() + "'";
  const testsupport::ShellRun run = testsupport::runShell(command, folder / "game");
  GameRun r;
  r.status = run.status;
  r.err = run.err;
  r.dump = json::parse(run.out.substr(0, run.out.find('\n')), nullptr, false);
  r.shot = fs::exists(shot);
  if (r.shot) r.shotBytes = testsupport::readWhole(shot);
  return r;
}

// What the dump lists of one kind: each object's text or image name, and its size.
std::vector<std::string> named(const json& dump, const char* kind) {
  std::vector<std::string> names;
  for (const json& o : dump["objects"])
    if (o["kind"] == kind) names.push_back(o[o["kind"] == "text" ? "text" : "image"].get<std::string>());
  return names;
}
std::vector<double> sizes(const json& dump, const char* kind) {
  std::vector<double> wh;
  for (const json& o : dump["objects"])
    if (o["kind"] == kind) wh.insert(wh.end(), {o["w"].get<double>(), o["h"].get<double>()});
  return wh;
}

// How many times the text appears in the whole of the output.
size_t count(const std::string& output, const std::string& text) {
  size_t n = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
  return n;
}

struct Missing {
  const char* library;  // the file name the game opens it by
  bool textsMeasured;   // by the font, as with the library
  bool screenshotWritten;
  const char* told;     // the start of the line on standard error that tells the player
  const char* without;  // and what that line says goes without it
};
const Missing kMissing[] = {
    {"libSDL2_ttf-2.0.so.0", false, true, "zorbic: SDL2_ttf ", "none of its texts"},
    {"libSDL2_image-2.0.so.0", true, false, "zorbic: SDL2_image ", "none of its pictures"},
};

TEST(MissingLibrary, TheGameStartsAndPlaysOnWithoutIt) {
  const GameRun with = runWithout(nullptr);
  ASSERT_EQ(with.status, 0) << with.err;
  ASSERT_FALSE(with.dump.is_discarded()) << with.err;
  ASSERT_EQ(with.dump["scene"], "menu");  // the tap left the first screen
  ASSERT_TRUE(with.shot) << with.err;
  ASSERT_FALSE(named(with.dump, "text").empty());
  for (const Missing& m : kMissing) EXPECT_EQ(count(with.err, m.told), 0u) << with.err;

  for (const Missing& m : kMissing) {
    SCOPED_TRACE(m.library);
    const GameRun without = runWithout(m.library);
    ASSERT_EQ(without.status, 0) << without.err;
    ASSERT_FALSE(without.dump.is_discarded()) << without.err;
    // The same scene after the same tap, with the same texts and pictures on it.
    EXPECT_EQ(without.dump["scene"], with.dump["scene"]);
    EXPECT_EQ(named(without.dump, "text"), named(with.dump, "text"));
    EXPECT_EQ(named(without.dump, "image"), named(with.dump, "image"));
    EXPECT_EQ(sizes(without.dump, "image"), sizes(with.dump, "image"));
    // What shows the library was not there: texts measured by estimate, or no screenshot.
    EXPECT_EQ(sizes(without.dump, "text") == sizes(with.dump, "text"), m.textsMeasured);
    EXPECT_EQ(without.shot, m.screenshotWritten) << without.err;
    // Told once, with what goes without it, however often the library is wanted (two screenshots).
    EXPECT_EQ(count(without.err, m.told), 1u) << without.err;
    EXPECT_NE(without.err.find(m.without, without.err.find(m.told)), std::string::npos) << without.err;
    if (m.screenshotWritten) {
      EXPECT_NE(without.shotBytes, with.shotBytes) << "the texts are not drawn";
    } else {
      EXPECT_NE(without.err.find("SDL2_image"), std::string::npos) << without.err;
    }
  }
}

}  // namespace
