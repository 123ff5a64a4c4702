// One game per documents folder, with the real binary: a first copy plays a Normal run to its end while a second
// copy is started beside it in one of several ways. A second copy on the folder the first holds does not start (a
// documented status and one line naming the folder) and so never puts its older save over the run; any other
// second copy plays as usual; a first copy killed leaves nothing that keeps the next one out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "eng.h"
#include "support/shell.h"
#include "support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// The headless game as a process of its own, fed through its standard input; what it prints goes to files.
class Game {
 public:
  Game(const std::string& documents, const fs::path& work, const std::string& name) : out_(work / (name + ".out")) {
    err_ = work / (name + ".err");
    int toGame[2];
    if (::pipe2(toGame, O_CLOEXEC) != 0) return;  // a later copy must not hold this one's input open
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out < 0 || err < 0) _exit(120);
      ::dup2(toGame[0], 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::close(toGame[0]);
      ::close(toGame[1]);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl(ZORBIC_BINARY, ZORBIC_BINARY, "--headless", "--seed", "1", "--documents", documents.c_str(),
              static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(toGame[0]);
    input_ = toGame[1];
  }
  ~Game() {
    if (input_ >= 0) ::close(input_);
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False when the game is no longer there to read them.
  bool send(const std::string& lines) {
    ::signal(SIGPIPE, SIG_IGN);  // a game that has ended is an answer, not a fault of the test's
    const std::string text = lines + "\n";
    return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Sends the lines and a dump, and waits for the dump's line (the game has run them all), or for the game to end
  // without it (nothing).
  std::optional<json> dumpUnlessEnded(const std::string& lines) {
    const bool sent = send(lines + "\ndump");
    ++dumps_;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
      // Only whole lines: the last one may be on its way.
      const std::string text = testsupport::readWhole(out_);
      std::vector<std::string> lines;
      for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
      if (static_cast<int>(lines.size()) >= dumps_) return json::parse(lines[dumps_ - 1]);
      if (hasEnded() || !sent) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "neither a dump nor the end; standard error:\n" << errors();
    return std::nullopt;
  }
  json dumpAfter(const std::string& lines) {
    const std::optional<json> dump = dumpUnlessEnded(lines);
    if (!dump) ADD_FAILURE() << "no dump; standard error:\n" << errors();
    return dump.value_or(json::object());
  }
  // Ends the input, which ends the run, and waits; the exit status, or -1.
  int finish() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (hasEnded()) return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    ended_ = true;
  }
  std::string errors() const { return testsupport::readWhole(err_); }

 private:
  bool hasEnded() {
    if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }

  fs::path out_, err_;
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = 0;
  int dumps_ = 0;
  bool ended_ = false;
};

// Sound prompt "Yes", the menu's "Play!", the Normal icon.
constexpr const char* kToNormalRun = "wait 500\ntap 240 160\nwait 500\ntap 340 160\nwait 500\ntap 75 185\nwait 300";
// The last question solved after almost five minutes: Rudolph's nose, then the three carrots dragged onto him.
constexpr const char* kToTheEnd =
    "goto Question45\nwait 300\nwait 290000\ntap 350 230\nwait 300\ndrag 70 165 350 165\ndrag 120 165 350 165\n"
    "drag 170 165 350 165\nwait 400";

enum class When { WhileTheFirstPlays, AfterTheFirstEnded, AfterTheFirstWasKilled };

struct SecondCopy {
  const char* what;
  When when;
  // The folder the second copy is given, from the first one's and a spare one.
  std::function<std::string(const fs::path& documents, const fs::path& spare)> folder;
  bool refused;
};
void PrintTo(const SecondCopy& c, std::ostream* os) { *os << c.what; }

const SecondCopy kSecondCopies[] = {
    {"the same folder while the first plays", When::WhileTheFirstPlays, [](auto& d, auto&) { return d.string(); },
     true},
    {"the same folder named with a trailing slash", When::WhileTheFirstPlays,
     [](auto& d, auto&) { return d.string() + "/"; }, true},
    {"the same folder through a link", When::WhileTheFirstPlays,
     [](auto& d, auto& spare) {
       fs::create_directory_symlink(d, spare / "link");
       return (spare / "link").string();
     },
     true},
    {"another folder while the first plays", When::WhileTheFirstPlays,
     [](auto&, auto& spare) { return (spare / "other").string(); }, false},
    {"the same folder once the first has ended", When::AfterTheFirstEnded, [](auto& d, auto&) { return d.string(); },
     false},
    {"the same folder once the first was killed", When::AfterTheFirstWasKilled,
     [](auto& d, auto&) { return d.string(); }, false},
};

class OneGamePerFolder : public testing::TestWithParam<SecondCopy> {};

TEST_P(OneGamePerFolder, TheFirstCopysRunIsKeptAndASecondOnItsFolderDoesNotStart) {
  const SecondCopy& row = GetParam();
  testsupport::TempFolder documents{"zorbic-one-game"}, spare{"zorbic-one-game-spare"}, work{"zorbic-one-game-run"};
  const std::string secondFolder = row.folder(documents.path(), spare.path());

  Game first(documents.path().string(), work.path(), "first");
  ASSERT_EQ(first.dumpAfter(kToNormalRun)["playerMode"], "normal") << first.errors();

  // A second copy that plays gets a visit of its own around the first copy's end, or after it: it writes its save
  // at its suspend and at its end, which is what would put its older table over the run.
  std::optional<Game> second;
  auto startSecond = [&] {
    second.emplace(secondFolder, work.path(), "second");
    // Known to have started, or to have ended, before the first copy goes on.
    const std::optional<json> dump = second->dumpUnlessEnded("wait 500");
    EXPECT_EQ(dump.has_value(), !row.refused) << second->errors();
    if (dump) {
      EXPECT_EQ((*dump)["scene"], "soundsscreen");
    }
  };
  auto endSecond = [&] {
    second->send("suspend\nresume\nwait 500\nexit");  // a refused copy has ended already
    const int status = second->finish();
    const std::string err = second->errors();
    if (row.refused) {
      EXPECT_EQ(status, eng::platform::kAlreadyOpenStatus) << err;
      std::string folderAsNamed = secondFolder;
      while (folderAsNamed.ends_with("/")) folderAsNamed.pop_back();
      EXPECT_EQ(err, "zorbic: the game is already open on the documents folder " + folderAsNamed +
                         "; this copy does not start, so that it cannot write over that one's save\n");
      EXPECT_EQ(testsupport::readWhole(work / "second.out"), "");
    } else {
      EXPECT_EQ(status, 0) << err;
      EXPECT_EQ(err, "");
    }
  };

  if (row.when == When::WhileTheFirstPlays) startSecond();
  EXPECT_EQ(first.dumpAfter(kToTheEnd)["scene"], "gamecomplete") << first.errors();
  if (row.when == When::AfterTheFirstWasKilled) {
    first.kill();  // the run ended a moment ago, so it is on disk already
  } else {
    first.send("exit");  // which writes its save once more
    EXPECT_EQ(first.finish(), 0) << first.errors();
  }
  if (row.when != When::WhileTheFirstPlays) startSecond();
  endSecond();

  // The file holds the first copy's finished run, and a second launch only when the second copy played here.
  const auto save = settings::decode(testsupport::readWhole(documents / settings::kSaveFile));
  ASSERT_TRUE(save.has_value());
  ASSERT_TRUE(save->count("BestTime40"));
  EXPECT_GE(std::get<long long>(save->at("BestTime40")), 290);
  EXPECT_EQ(save->at("ModeMirror"), settings::Value(1LL));
  EXPECT_EQ(save->count("RankC"), 1u);
  ASSERT_TRUE(save->count("PlayerCurrency"));
  EXPECT_GT(std::get<long long>(save->at("PlayerCurrency")), 0);
  const bool secondPlayedHere = !row.refused && row.when != When::WhileTheFirstPlays;
  EXPECT_EQ(save->at("AppLaunchCount"), settings::Value(secondPlayedHere ? 2LL : 1LL));
}

INSTANTIATE_TEST_SUITE_P(SecondCopy, OneGamePerFolder, testing::ValuesIn(kSecondCopies),
                         [](const testing::TestParamInfo<SecondCopy>& info) {
                           std::string name;
                           bool upper = true;
                           for (char c : std::string(info.param.what)) {
                             if (c == ' ') {
                               upper = true;
                             } else if (std::isalnum(static_cast<unsigned char>(c))) {
                               name += upper ? static_cast<char>(std::toupper(c)) : c;
                               upper = false;
                             }
                           }
                           return name;
                         });

}  // namespace
