// make install's tree, installed with DESTDIR into a temporary folder outside the build tree: laid out as a Debian
// game, its desktop entry and metainfo valid, and the installed program playing headless to the menu with the
// pictures installed beside it, wherever the tree is unpacked. A program outside its build tree never looks into
// the build's folders, so the pictures and settings it shows can only be the installed ones: taking a picture
// away, or changing a setting, in the installed tree must change its screenshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/shell.h"
#include "support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::inQuotes;
using testsupport::readWhole;
using testsupport::runShell;

bool inside(const fs::path& folder, const fs::path& p) {
  const fs::path f = fs::weakly_canonical(folder), q = fs::weakly_canonical(p);
  return std::mismatch(f.begin(), f.end(), q.begin(), q.end()).first == f.end();
}

struct Played {
  testsupport::ShellRun run;
  json dump;
  std::string shot;  // the screenshot's bytes; empty when none was written
};

// A first launch played headless to the menu: the first tap, a dump and a screenshot.
Played playToTheMenu(const fs::path& program, const fs::path& folder) {
  const fs::path docs = folder / "docs", script = folder / "script.txt", shot = folder / "shot.png";
  fs::create_directories(docs);
  std::ofstream(script) << "wait 500\ntap 237 160\nwait 500\ndump\nscreenshot " << shot.string() << "\nexit\n";
  Played p;
  p.run = runShell("env -u ZORBIC_ASSETS -u ZORBIC_CONFIG SDL_AUDIODRIVER=dummy " + inQuotes(program) +
                       " --headless --seed 3 --documents " + inQuotes(docs) + " --script " + inQuotes(script),
                   folder / "game");
  p.dump = json::parse(p.run.out.substr(0, p.run.out.find('\n')), nullptr, false);
  if (fs::exists(shot)) p.shot = readWhole(shot);
  return p;
}

TEST(Install, TheInstalledTreeIsADebianGameThatPlaysWhereverItIsUnpacked) {
  testsupport::TempFolder folder{"zorbic-install"};
  ASSERT_FALSE(inside(ZORBIC_BUILD_TREE, folder.path())) << "the temporary folder must lie outside the build tree";
  const fs::path destdir = folder / "destdir";
  const testsupport::ShellRun install = runShell(
      "DESTDIR=" + inQuotes(destdir) + " " + inQuotes(ZORBIC_CMAKE) + " --install " + inQuotes(ZORBIC_BUILD_TREE),
      folder / "install");
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  // DESTDIR, then the prefix the build was configured with.
  const fs::path prefix = destdir / fs::path(ZORBIC_INSTALL_PREFIX).relative_path();
  const fs::path data = prefix / "share/games/zorbic", program = prefix / "games/zorbic";
  const std::string id = ZORBIC_APP_ID;

  {
    SCOPED_TRACE("the layout");
    const fs::path expected[] = {
        program,
        data / "assets/Background.png",
        data / "assets/Background@4x.png",
        data / "assets/123Marker.ttf",
        data / "assets/ButtonClick.wav",
        data / "assets/BackgroundMusic.mp3",
        data / "assets/clips/PromoClip/clip.json",
        data / "config/services.json",
        data / "screenshots/menu.png",
        prefix / "share/applications" / (id + ".desktop"),
        prefix / "share/metainfo" / (id + ".metainfo.xml"),
        prefix / "share/icons/hicolor/48x48/apps" / (id + ".png"),
        prefix / "share/icons/hicolor/512x512/apps" / (id + ".png"),
        prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg"),
        prefix / "share/man/man6/zorbic.6",
    };
    for (const fs::path& p : expected) EXPECT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // Only what the game loads: the asset build's own files stay behind.
    for (const char* leftover : {"CMakeFiles", "work", "Makefile", "cmake_install.cmake"})
      EXPECT_FALSE(fs::exists(data / "assets" / leftover)) << leftover;
  }

  {
    SCOPED_TRACE("the desktop entry and the metainfo");
    const fs::path entry = prefix / "share/applications" / (id + ".desktop");
    const testsupport::ShellRun desktop = runShell("desktop-file-validate " + inQuotes(entry), folder / "desktop");
    EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
    const testsupport::ShellRun metainfo = runShell(
        "appstreamcli validate --no-net --pedantic " + inQuotes(prefix / "share/metainfo" / (id + ".metainfo.xml")),
        folder / "metainfo");
    EXPECT_EQ(metainfo.status, 0) << metainfo.out << metainfo.err;
    const std::string text = readWhole(entry);
    EXPECT_NE(text.find("\nExec=" + (fs::path(ZORBIC_INSTALL_PREFIX) / "games/zorbic").string() + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nIcon=" + id + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCategories=Game;LogicGame;\n"), std::string::npos) << text;
  }

  // The build-tree program's picture of the same moment: the installed one must show the same.
  testsupport::TempFolder fromBuild{"zorbic-install-build"};
  const Played built = playToTheMenu(ZORBIC_BINARY, fromBuild.path());
  ASSERT_EQ(built.run.status, 0) << built.run.err;
  ASSERT_FALSE(built.shot.empty()) << built.run.err;

  // Unpacked elsewhere: each case a copy of the whole tree in another folder, changed as the case says. A change
  // to what is installed shows on the screen only if the program reads what is installed.
  const fs::path under = fs::path(ZORBIC_INSTALL_PREFIX).relative_path() / "share/games/zorbic";
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> change;
    bool sameAsBuild;
  };
  const Case cases[] = {
      {"unpacked in another folder", [](const fs::path&) {}, true},
      {"without its installed background",
       [](const fs::path& data) {
         for (const char* file : {"Background.png", "Background@2x.png", "Background@4x.png"})
           fs::remove(data / "assets" / file);
       },
       false},
      {"with its installed settings promoting another clip",
       [](const fs::path& data) {
         const fs::path settings = data / "config/promotion.json";
         json promotion = json::parse(readWhole(settings));
         promotion["video"]["clip"] = "RewardedClip";
         std::ofstream(settings) << promotion.dump();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder elsewhere{"zorbic-install-elsewhere"};
    fs::copy(destdir, elsewhere / "tree", fs::copy_options::recursive);
    c.change(elsewhere / "tree" / under);
    const fs::path copied = elsewhere / "tree" / fs::path(ZORBIC_INSTALL_PREFIX).relative_path() / "games/zorbic";
    const Played p = playToTheMenu(copied, elsewhere.path());
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    ASSERT_FALSE(p.dump.is_discarded()) << p.run.out << p.run.err;
    EXPECT_EQ(p.dump["scene"], "menu");
    EXPECT_EQ(p.dump["objects"], built.dump["objects"]);
    ASSERT_FALSE(p.shot.empty()) << p.run.err;
    EXPECT_EQ(p.shot == built.shot, c.sameAsBuild);
  }
}

}  // namespace
