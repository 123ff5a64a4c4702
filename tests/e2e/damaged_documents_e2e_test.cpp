// Every file the game reads or writes in its documents folder, damaged in every way a disk, a crash or a
// stranger can leave it: truncated, bit-flipped, empty, oversized, a folder, a pipe, a dangling link, a link out
// of the folder, unreadable. The real game runs over each (a start, game over, the answers looked at, which logs
// an analytics event, and an exit that writes the save) with a time limit: it must neither crash nor hang, must
// keep the newest progress it can still read (never starting as a first launch), and must leave every good copy
// and everything outside the folder as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "core/settings.h"
#include "support/shell.h"
#include "support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using settings::Table;

const Table kLast{{"DummyEntry", std::string("1")}, {"AppLaunchCount", 3LL}, {"PlayerCurrency", 120LL}};
const Table kEarlier{{"DummyEntry", std::string("1")}, {"AppLaunchCount", 2LL}, {"PlayerCurrency", 80LL}};
const std::string kOldEvent = "{\"event\":\"Themes_Banner_Tap\",\"params\":{\"name\":\"Halloween\"}}\n";
const std::string kOutside = "a file of someone else's, outside the documents folder\n";

// The game's files, and what each holds before it is damaged (the temporary files, under the names a copy that is
// no longer running gave them, hold a copy of a save, as a write cut short would leave them; the lock file holds
// nothing).
struct Document {
  const char* name;
  std::string good;
};
void PrintTo(const Document& d, std::ostream* os) { *os << d.name; }
const Document kDocuments[] = {
    {"savefile2.mdk", settings::encode(kLast)},
    {"savefilebackup.mdk", settings::encode(kEarlier)},
    {"savefile2.mdk.1.tmp", settings::encode(kLast)},
    {"savefilebackup.mdk.1.tmp", settings::encode(kEarlier)},
    {"analytics.jsonl", kOldEvent},
    {"zorbic.lock", ""},
};

struct Damage {
  const char* what;
  std::function<void(const fs::path& entry, const std::string& good, const fs::path& outside)> make;
  bool plainFile;  // the entry is still a plain file of the game's after the damage
};
const Damage kDamages[] = {
    {"truncated",
     [](auto& p, auto& good, auto&) { std::ofstream(p, std::ios::binary) << good.substr(0, good.size() / 2); }, true},
    {"bit-flipped",
     [](auto& p, auto& good, auto&) {
       std::string bad = good.empty() ? std::string(1, '\0') : good;  // the lock file holds nothing
       bad[bad.size() / 2] ^= 0x80;
       std::ofstream(p, std::ios::binary) << bad;
     },
     true},
    {"empty", [](auto& p, auto&, auto&) { std::ofstream(p, std::ios::binary); }, true},
    {"oversized",
     [](auto& p, auto& good, auto&) {
       std::ofstream out(p, std::ios::binary);
       const std::string piece = good.empty() ? std::string(4096, 'x') : good;  // the lock file holds nothing
       for (size_t n = 0; n < (6u << 20); n += piece.size()) out << piece;
     },
     true},
    {"a folder", [](auto& p, auto&, auto&) { fs::create_directory(p); }, false},
    {"a pipe", [](auto& p, auto&, auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, false},
    {"a dangling link", [](auto& p, auto&, auto&) { fs::create_symlink("gone/elsewhere", p); }, false},
    {"a link out of the folder", [](auto& p, auto&, auto& outside) { fs::create_symlink(outside, p); }, false},
    {"unreadable",
     [](auto& p, auto& good, auto&) {
       std::ofstream(p, std::ios::binary) << good;
       fs::permissions(p, fs::perms::none);
     },
     true},
};

// Runs the game over the folder with the script; false when it had to be killed after the time limit. Run as
// root, the game stays root but without the capabilities that pass over files' permissions, so that an unreadable
// file is unreadable to it too; it still reaches its binary and its assets wherever the checkout lies (as another
// user it could not, under a folder that only its owner may enter).
bool runGame(const fs::path& documents, const fs::path& work, int& status) {
  const fs::path script = work / "script.txt";
  std::ofstream(script) << "wait 200\ngoto gameover\nwait 300\ntap 150 280\nwait 300\ndump\nexit\n";
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open((work / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open((work / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0) _exit(120);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::geteuid() == 0) {
      // Dropped from the bounding set, they are not given back by the exec.
      for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) _exit(121);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(ZORBIC_BINARY, ZORBIC_BINARY, "--headless", "--seed", "3", "--documents", documents.c_str(), "--script",
            script.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return false;
}

class DamagedDocument : public testing::TestWithParam<Document> {};

TEST_P(DamagedDocument, NoCrashNoHangAndNothingRecoverableLost) {
  const Document& damaged = GetParam();
  const bool saveDamaged = damaged.name == std::string(settings::kSaveFile);
  const bool backupDamaged = damaged.name == std::string(settings::kBackupFile);
  const bool analyticsDamaged = damaged.name == std::string("analytics.jsonl");

  for (const Damage& d : kDamages) {
    SCOPED_TRACE(std::string(damaged.name) + ", " + d.what);
    testsupport::TempFolder documents{"zorbic-damaged"}, work{"zorbic-damaged-run"}, elsewhere{"zorbic-outside"};
    const fs::path outside = elsewhere / "notes.txt";
    std::ofstream(outside) << kOutside;
    // Only the game's own files are there to begin with; the temporary ones and the lock only when they are the
    // damaged entry.
    for (const Document& doc : kDocuments) {
      const fs::path p = documents / doc.name;
      if (doc.name == damaged.name) {
        d.make(p, doc.good, outside);
      } else if (!std::string(doc.name).ends_with(".tmp") && !std::string(doc.name).ends_with(".lock")) {
        std::ofstream(p, std::ios::binary) << doc.good;
      }
    }

    int status = 0;
    ASSERT_TRUE(runGame(documents.path(), work.path(), status)) << "the game hung";
    const std::string err = testsupport::readWhole(work / "err.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << err;
    std::istringstream out(testsupport::readWhole(work / "out.txt"));
    std::string line;
    ASSERT_TRUE(std::getline(out, line)) << err;
    const auto dump = nlohmann::json::parse(line);
    EXPECT_EQ(dump["scene"], "answers");
    ASSERT_EQ(dump["analytics"].size(), 1u);

    // The newest progress the game could read, and never a first launch.
    const Table& expected = saveDamaged ? kEarlier : kLast;
    EXPECT_EQ(dump["save"]["PlayerCurrency"], std::get<long long>(expected.at("PlayerCurrency")));
    EXPECT_EQ(dump["save"]["AppLaunchCount"], std::get<long long>(expected.at("AppLaunchCount")) + 1);

    // Nothing outside the folder touched; a folder in a file's place left as it was.
    EXPECT_EQ(testsupport::readWhole(outside), kOutside);
    if (d.what == std::string("a folder")) {
      EXPECT_TRUE(fs::is_directory(documents / damaged.name));
    }

    // The save on disk holds what the game had at its exit. A folder in the way of the save makes every write of it
    // fail: the file keeps what it held, and the failure is told. Whatever lies under another copy's temporary
    // name is in nobody's way.
    const bool folder = d.what == std::string("a folder");
    const bool saveBlocked = folder && saveDamaged;
    const bool backupBlocked = folder && backupDamaged;
    if (saveBlocked || backupBlocked) {
      EXPECT_NE(err.find(saveBlocked ? "savefile2.mdk" : "savefilebackup.mdk"), std::string::npos) << err;
    }
    if (!(saveDamaged && folder)) {
      ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(documents / settings::kSaveFile)));
      const auto saved = settings::decode(testsupport::readWhole(documents / settings::kSaveFile));
      ASSERT_TRUE(saved);
      const long long launches = std::get<long long>(expected.at("AppLaunchCount")) + (saveBlocked ? 0 : 1);
      EXPECT_EQ(saved->at("PlayerCurrency"), expected.at("PlayerCurrency"));
      EXPECT_EQ(saved->at("AppLaunchCount"), settings::Value(launches));
    }
    // The backup: kept as it was beside a damaged save, else refreshed from the save the start read.
    if (saveDamaged || backupBlocked) {
      if (!(backupDamaged && folder)) {
        EXPECT_EQ(testsupport::readWhole(documents / settings::kBackupFile), settings::encode(kEarlier));
      }
    } else {
      EXPECT_EQ(testsupport::readWhole(documents / settings::kBackupFile), settings::encode(kLast));
    }
    // The analytics file: the new event added after what it held, when it is a plain file the game may write.
    const std::string newEvent = "{\"event\":\"GameOver_AnswersLook\",\"params\":{}}\n";
    if (!analyticsDamaged) {
      EXPECT_EQ(testsupport::readWhole(documents / "analytics.jsonl"), kOldEvent + newEvent);
    } else if (d.plainFile && d.what != std::string("unreadable")) {
      const std::string now = testsupport::readWhole(documents / "analytics.jsonl");
      ASSERT_GE(now.size(), newEvent.size());
      EXPECT_EQ(now.substr(now.size() - newEvent.size()), newEvent);
    } else if (!d.plainFile) {
      EXPECT_NE(err.find("analytics.jsonl"), std::string::npos) << "the failed write is told: " << err;
    }
    // No temporary file left behind: neither the game's own nor a plain file that a copy that died while writing
    // left. Anything else under such a name is not the game's to remove.
    const bool damagedTemporary = std::string(damaged.name).ends_with(".tmp");
    for (const auto& e : fs::directory_iterator(documents.path())) {
      const std::string name = e.path().filename().string();
      if (!name.ends_with(".tmp")) continue;
      EXPECT_TRUE(damagedTemporary && name == damaged.name && !d.plainFile) << name << " is left";
    }
    // A lock file the game cannot use is told, and the game plays all the same.
    if (damaged.name == std::string("zorbic.lock") && (!d.plainFile || d.what == std::string("unreadable"))) {
      EXPECT_NE(err.find("cannot lock 'zorbic.lock'"), std::string::npos) << err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedDocument, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<Document>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
