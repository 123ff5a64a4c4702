// The session recorder: numbers that read back exactly, the first line's replay command, the lines a sequence of
// inputs, steps and app events makes, and the file it writes (never through a link, each line kept at once).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "eng.h"
#include "internal.h"
#include "platform/recorder.h"
#include "support/shell.h"
#include "support/tempfolder.h"

using namespace eng;
namespace rec = eng::platform::recording;
namespace fs = std::filesystem;

namespace {

// Every test starts from the device held normally and no recording.
class Recorder : public testing::Test {
 protected:
  // The recorder and the device's gravity reading are shared by the whole process, so both are
  // reset before and after each test. Otherwise a recording or tilt left by one test would change
  // the lines the next one expects.
  void SetUp() override {
    rec::stop();
    setDeviceGravity(-1, 0, 0);
  }
  void TearDown() override {
    rec::stop();
    setDeviceGravity(-1, 0, 0);
    // The link test installs an output that captures a local vector by reference. It has to be
    // dropped here, or a later diagnostic would write into a vector that no longer exists.
    platform::setDiagnosticOutput(nullptr);
  }

  // Starts a recording into `lines_`, its header left out of them.
  void record() {
    // The writer captures this fixture, so the recording must end before the fixture is destroyed;
    // the stop in TearDown sees to that.
    rec::start([this](const std::string& l) { return keep(l); }, rec::Launch{}, "s.txt");
    // The header is written during start itself, so clearing afterwards leaves only what the
    // test's own inputs and steps produce.
    lines_.clear();
  }
  bool keep(const std::string& l) {
    lines_ += l;
    return true;
  }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) rec::step([] {});
  }

  std::string lines_;
};

}  // namespace

TEST_F(Recorder, NumbersReadBackAsTheSameFloatInThePlainestDecimals) {
  struct Case {
    float value;
    const char* expected;  // nullptr: only the round trip and the form are checked
  };
  const Case cases[] = {
      {0, "0"},
      {-0.f, "0"},
      {240, "240"},
      {12.5f, "12.5"},
      {-3.25f, "-3.25"},
      {1.f / 3, nullptr},
      {339.78946f, "339.78946"},
      {174.73685f, "174.73685"},
      {1e-7f, nullptr},
      {-0.1f, "-0.1"},
      {16384, "16384"},
      {3.4e38f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string s = rec::exactNumber(c.value);
    // Values such as 1e-7 and 3.4e38 would normally print with an exponent; they must come out as
    // plain digits however long that gets.
    EXPECT_EQ(s.find_first_of("eE"), std::string::npos) << s;
    // The text is parsed as a double and narrowed to float before comparing, so the digits need
    // only identify the float. Negative zero passes although it is written "0", because the two
    // zeros compare equal.
    EXPECT_EQ(static_cast<float>(std::strtod(s.c_str(), nullptr)), c.value) << s;
    if (c.expected) {
      EXPECT_EQ(s, c.expected);
    }
  }
  EXPECT_EQ(rec::touchLine(Phase::Began, 240, 160), "down 240 160");
  EXPECT_EQ(rec::touchLine(Phase::Moved, 12.25f, 0.5f), "move 12.25 0.5");
  EXPECT_EQ(rec::touchLine(Phase::Ended, 1, 2), "up 1 2");
  EXPECT_EQ(rec::touchLine(Phase::Cancelled, 1, 2), "cancel 1 2");
}

TEST_F(Recorder, TheFirstLineIsTheCommandThatReplaysTheSession) {
  // The documents copy is left out of the initialiser and so is empty, which selects the "held
  // nothing" wording below; setting it later selects the other one.
  rec::Launch launch{42, 1140, 760, "Linux", "6.1.0-18-amd64", true};
  EXPECT_EQ(rec::headerLine(launch, "/tmp/s.txt"),
            "# zorbic recording; replay: zorbic --headless --script /tmp/s.txt --seed 42 --size 1140x760 "
            "--platform Linux --platform-version 6.1.0-18-amd64 --controls-card");
  // The line after it says where the replay's documents come from.
  EXPECT_EQ(rec::documentsLine(launch), "# the documents folder held nothing at launch: replay with an empty one");
  launch.documentsCopy = "/tmp/my s.txt.documents";
  EXPECT_EQ(rec::documentsLine(launch),
            "# the documents folder at launch is copied in '/tmp/my s.txt.documents': replay with a copy of it as "
            "--documents");
  // What a shell would split or read is quoted, and the line stays one line.
  launch = {7, 480, 320, "Mac OS X", "it's\n14", false};
  // The newline in the version becomes a space, and its apostrophe closes the quotes, is escaped,
  // then reopens them. With the last flag false, --controls-card is absent.
  EXPECT_EQ(rec::headerLine(launch, "my session.txt"),
            "# zorbic recording; replay: zorbic --headless --script 'my session.txt' --seed 7 --size 480x320 "
            "--platform 'Mac OS X' --platform-version 'it'\\''s 14'");
}

TEST_F(Recorder, InputsComeInTheStepsTheyReachedTheGame) {
  struct Case {
    const char* name;
    std::function<void()> play;
    const char* expected;
  };
  const Case cases[] = {
      {"steps between inputs, none before the first",
       [] {
         // No step has run yet, so there is no "frames 0" line; a count is written only when steps
         // are pending.
         rec::input("down 1 2");
         steps(3);
         rec::input("up 1 2");
         rec::input("key S");
       },
       "down 1 2\nframes 3\nup 1 2\nkey S\n"},
      {"a line written inside a step counts that step as run",
       [] {
         steps(2);
         // The step is counted before its body runs: two finished steps plus this one give "frames
         // 3", and the count restarts for the step after it.
         rec::step([] { rec::input("video completed"); });
         steps(1);
         rec::input("key F1");
       },
       "frames 3\nvideo completed\nframes 1\nkey F1\n"},
      {"a changed reading goes before the step that sends it, and before the next line",
       [] {
         // The reading differs from the one held at the start, so it is written when the next step
         // runs. The second change has no step after it, so the accel line brings it out, after
         // the two pending steps.
         setDeviceGravity(0.5f, 0, -0.25f);
         steps(2);
         setDeviceGravity(0.5f, 0.125f, -0.25f);
         rec::input("accel 0.5 0.125 -0.25 shake");
       },
       "gravity 0.5 0 -0.25\nframes 2\ngravity 0.5 0.125 -0.25\naccel 0.5 0.125 -0.25 shake\n"},
      {"a reading an input makes itself is not written again",
       [] {
         // The action changes the reading as part of the input. Replaying the key makes the same
         // change, so the following step must not add a gravity line of its own.
         rec::input("key U", [] { setDeviceGravity(1, 0, 0); });
         steps(1);
         rec::input("key U", [] { setDeviceGravity(-1, 0, 0); });
       },
       "key U\nframes 1\nkey U\n"},
      {"a long stillness is written out every so many steps",
       [] {
         // The expected text fixes kFlushSteps at 60: 60 * 2 + 5 = 125 steps give two full lines,
         // and the input brings out the remaining 5.
         steps(static_cast<int>(rec::kFlushSteps) * 2 + 5);
         rec::input("up 3 4");
       },
       "frames 60\nframes 60\nframes 5\nup 3 4\n"},
      {"suspend and resume are lines; the exit ends with the state, dump and exit",
       [] {
         steps(1);
         rec::appEvent(platform::AppEvent::Suspend, nullptr);
         rec::appEvent(platform::AppEvent::Resume, nullptr);
         steps(2);
         // The callback supplies the state text for the comment line. After "exit" nothing more is
         // recorded, so the last step and key leave no line.
         rec::appEvent(platform::AppEvent::Exit, [] { return std::string("{\"scene\": \"Menu\"}"); });
         steps(1);
         rec::input("key S");
       },
       "frames 1\nsuspend\nresume\nframes 2\n# the game's state at the exit: {\"scene\": \"Menu\"}\ndump\nexit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases leave the device tilted, for instance at 0.5 0.125 -0.25, so the reading is
    // restored before each recording begins.
    setDeviceGravity(-1, 0, 0);
    record();
    c.play();
    // Compared before the stop, so only lines already handed to the writer count. Steps still
    // pending would not show, which is why the plays close with an input or an exit.
    EXPECT_EQ(lines_, c.expected);
    rec::stop();
  }
}

TEST_F(Recorder, InputsStillReachTheGameWithoutARecordingAndAfterItsWriterFails) {
  int applied = 0;
  rec::input("key S", [&] { ++applied; });
  EXPECT_FALSE(rec::active());
  int calls = 0;
  // Start hands over its opening lines in one call, so call 1 is the header, call 2 the first key,
  // and call 3 returns false.
  rec::start([&](const std::string&) { return ++calls < 3; }, rec::Launch{}, "s.txt");  // the header and one line
  rec::input("key S", [&] { ++applied; });
  EXPECT_TRUE(rec::active());
  rec::input("key U", [&] { ++applied; });  // this write fails: the recording ends
  EXPECT_FALSE(rec::active());
  rec::input("key F1", [&] { ++applied; });
  bool ran = false;
  rec::step([&] { ran = true; });
  // The last key and the step never reach the failed writer, yet their actions run: four inputs,
  // one before the recording began, make `applied` 4.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(applied, 4);
  EXPECT_TRUE(ran);
}

TEST_F(Recorder, TheFileHoldsEachLineAsItIsWrittenAndIsEmptiedFirst) {
  testsupport::TempFolder folder;
  const fs::path path = folder / "session.txt";
  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // the writer opens the file. Being longer, it would leave a tail if the file were overwritten
  // without being emptied.
  std::ofstream(path) << "an older recording, longer than the new one will be\n";
  {
    rec::Writer w = rec::fileWriter(path.string());
    ASSERT_TRUE(w);
    rec::start(std::move(w), rec::Launch{9, 480, 320, "Linux", "6", false}, path.string());
    rec::input("down 1 2");
    // On disk already, while the game still runs: a crash from here keeps it.
    const rec::Launch launch{9, 480, 320, "Linux", "6", false, {}};
    // Read while the recording is still active, so a line held in a buffer until the stop would
    // fail here.
    EXPECT_EQ(testsupport::readWhole(path),
              rec::headerLine(launch, path.string()) + "\n" + rec::documentsLine(launch) + "\ndown 1 2\n");
    rec::stop();
  }
}

TEST_F(Recorder, NoFileIsWrittenThroughALinkNorInAFolderOrPipesPlace) {
  testsupport::TempFolder folder;
  std::vector<std::string> told;
  platform::setDiagnosticOutput([&](const std::string& line) { told.push_back(line); });
  const fs::path target = folder / "target.txt";
  std::ofstream(target) << "kept";
  fs::create_symlink(target, folder / "link.txt");
  fs::create_directory(folder / "folder");
  // Nothing reads this pipe, so an ordinary blocking open for writing would wait forever; the
  // writer has to refuse it without hanging.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {{"link.txt", "it is a link"},
                        {"folder", "it is a folder"},
                        {"pipe", "it is a pipe"},
                        {"missing/session.txt", "No such file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    const std::string path = (folder / c.name).string();
    EXPECT_FALSE(rec::fileWriter(path));
    // Exactly one message per refusal; this is an ASSERT because the checks below index the first
    // element.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.why), std::string::npos) << told[0];
  }
  // The refusal must come before any truncation: opening through the link to empty the file would
  // already have destroyed this text.
  EXPECT_EQ(testsupport::readWhole(target), "kept");
}
