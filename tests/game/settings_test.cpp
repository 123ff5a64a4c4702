// The save store: its file format, how it opens on a first launch, a healthy start and a damaged save, and how
// the backup lags one launch behind.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "core/savecodec.h"
#include "core/settings.h"
#include "eng.h"
#include "support/tempfolder.h"

namespace {

using settings::Table;
using Text = std::optional<std::string>;

// Wraps hand-written JSON as a save's text. settings::encode takes a Table, so it cannot produce
// the arrays, fractions and cut-off objects that several tests need.
std::string base64(const std::string& bytes) { return savecodec::toBase64(bytes); }

// DummyEntry holds the text "1", not the number 1; decode keeps the two apart, so an expected
// table written with 1LL would not match.
const Table kFirstLaunch{{"DummyEntry", std::string("1")}};
// The last and earlier launches differ in their count and in one further key, so a comparison with
// settings::all() tells which of the two files the store was opened from.
const Table kLastLaunch{{"DummyEntry", std::string("1")}, {"AppLaunchCount", 3LL}, {"BestTime40", 312LL}};
const Table kEarlierLaunch{{"DummyEntry", std::string("1")}, {"AppLaunchCount", 2LL}, {"ModeMirror", 1LL}};

// ---- The format ----

TEST(SaveFormat, Base64MatchesTheStandardAlphabetWithPadding) {
  struct Case {
    std::string bytes, text;
  };
  // Lengths 0 to 6 pass through each remainder modulo 3, and so through two, one and no padding
  // signs. The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, which are the
  // alphabet's last two signs, "+/+/". The final entry passes its length of 2, since a plain C
  // string would end at the zero byte.
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"},
      {std::string("\0\x01", 2), "AAE="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(savecodec::toBase64(c.bytes), c.text) << c.text;
    EXPECT_EQ(savecodec::fromBase64(c.text), c.bytes) << c.text;
  }
}

TEST(SaveFormat, Base64ReadsUnpaddedTextsAndRejectsMalformedOnes) {
  // Two characters carry 12 bits: 8 make the byte "f" and the 4 left over are zero, so the text is
  // complete even without "==".
  EXPECT_EQ(savecodec::fromBase64("Zg"), "f");
  EXPECT_EQ(savecodec::fromBase64("Zm9vYmE"), "fooba");
  // One character left after the groups of four carries 6 bits, too few for a byte, which rules
  // out "Z" and "Zm9vY". "Zh==" and "Zm9=" have the right length but leave non-zero bits behind: h
  // is 33, binary 100001, and its low four bits belong to no byte. The others have misplaced or
  // miscounted padding, white space, or the "-" and "_" of the URL alphabet.
  for (const char* bad :
       {"Z", "Zm9vY", "Zg=", "Zg===", "Z===", "Zm=9", "Zm9v\n", "Zm 9v", "Zm9v-_==", "Zh==", "Zm9="}) {
    // Compared with nullopt rather than an empty string, because an empty text is valid input that
    // decodes to empty bytes.
    EXPECT_EQ(savecodec::fromBase64(bad), std::nullopt) << bad;
  }
}

TEST(SaveFormat, TheFirstLaunchContentHasItsFixedText) {
  // The text every install's first save holds: the format must never drift from it.
  EXPECT_EQ(settings::encode(kFirstLaunch), "eyJEdW1teUVudHJ5IjoiMSJ9");
  // Checked in this direction too: a round trip alone would still pass if encode and decode
  // changed together.
  EXPECT_EQ(settings::decode("eyJEdW1teUVudHJ5IjoiMSJ9"), kFirstLaunch);
}

TEST(SaveFormat, EncodedTablesDecodeToThemselves) {
  // 9007199254740993 is 2^53 + 1, which a double would round to ...992, so numbers must stay
  // integers all the way. The last table holds the same digit as a text and as a number, and each
  // must come back with its own type.
  const Table tables[] = {
      kLastLaunch,
      {{"Big", 9007199254740993LL}, {"Negative", -42LL}, {"Zero", 0LL}},
      {{"Empty", std::string()}, {"Quote", std::string("say \"hi\"\n")}, {"Snow", std::string("Zörbic ☃")}},
      {{"LooksLikeANumber", std::string("1")}, {"IsANumber", 1LL}},
  };
  for (const Table& t : tables) {
    const std::string text = settings::encode(t);
    // decode refuses a text with a line break after it, so an encoder that wrapped its lines would
    // write saves that cannot be reopened.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(settings::decode(text), t) << text;
  }
}

TEST(SaveFormat, DecodeGivesNoDataForDamagedTexts) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The 8-character entry is sound Base64 of a sound JSON object, so its length alone rules it
  // out. The array, number, text and null are long enough to pass that limit (null is padded with
  // spaces to 12 bytes, giving 16 characters), so they fail for not being objects.
  const Case cases[] = {
      {"empty", ""},
      {"9 characters", "eyJhIjoxf"},
      {"8 characters of a valid object", base64(R"({"":1})")},
      {"not Base64", "@@@@@@@@@@@@"},
      {"a line break after the Base64", base64(R"({"AppLaunchCount":1})") + "\n"},
      {"not JSON", base64(R"({"AppLaunchCount":)")},
      {"JSON array", base64("[1,2,3,4,5,6,7]")},
      {"JSON number", base64("1234567890")},
      {"JSON text", base64(R"("DummyEntry")")},
      {"JSON null", base64("null        ")},
  };
  for (const Case& c : cases) EXPECT_EQ(settings::decode(c.text), std::nullopt) << c.what;
}

TEST(SaveFormat, TenCharactersAreEnoughForASave) {
  // Base64 of {"a":1} without its padding: exactly 10 characters.
  ASSERT_EQ(std::string("eyJhIjoxfQ").size(), 10u);
  EXPECT_EQ(settings::decode("eyJhIjoxfQ"), (Table{{"a", 1LL}}));
  EXPECT_EQ(settings::decode("eyJhIjoxfQ=="), (Table{{"a", 1LL}}));
}

TEST(SaveFormat, ValuesThatAreNeitherWholeNumbersNorTextsAreDropped) {
  // One unusable value costs its own key and not the whole table. 2.0 is kept as the whole number
  // 2 while 2.5 is dropped; 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit number, and
  // is dropped rather than wrapped or clamped.
  const std::string text =
      base64(R"({"Count":7,"Name":"elf","Whole":2.0,"Half":2.5,"Flag":true,"Nothing":null,"List":[1],)"
             R"("Table":{"a":1},"Negative":-3,"TooBig":18446744073709551615})");
  EXPECT_EQ(settings::decode(text),
            (Table{{"Count", 7LL}, {"Name", std::string("elf")}, {"Whole", 2LL}, {"Negative", -3LL}}));
}

// ---- The store and its two files ----

class SaveStore : public testing::Test {
 protected:
  // The store is reached through free functions, so its state outlives a fixture object; the reset
  // keeps one test's table out of the next. The documents folder must be in the options before the
  // engine starts with them.
  void SetUp() override {
    eng::platform::Options o;
    o.setHeadless();
    o.documentsDir = documents_.string();
    eng::platform::startHeadless(o, [] {});
    settings::resetForTests();
  }
  void TearDown() override {
    settings::resetForTests();
    eng::platform::shutdown();
  }

  // Nullopt leaves no file, while an empty text leaves an empty one; the two are different cases
  // for open(). Whatever was at the path goes first, be it a folder, pipe or link. A link is
  // removed itself and not followed, and a leftover pipe would otherwise block the stream that
  // opens it.
  void put(const char* file, const Text& content) {
    std::filesystem::remove_all(documents_ / file);
    if (content) std::ofstream(documents_ / file, std::ios::binary) << *content;
  }
  // A missing file gives nullopt, the same value that put() takes for "no file", so the
  // expectations before and after open() can be written alike.
  Text read(const char* file) const {
    if (!std::filesystem::exists(documents_ / file)) return std::nullopt;
    return eng::platform::readDocument(file);
  }

  // GoogleTest builds a new fixture object for each test, so each test starts with its own empty
  // folder.
  testsupport::TempFolder documents_{"zorbic-save"};
};

TEST_F(SaveStore, OpensFromWhatTheFilesHold) {
  struct Case {
    const char* what;
    Text save, backup;
    Table store;
    Text saveAfter, backupAfter;
  };
  const std::string last = settings::encode(kLastLaunch), earlier = settings::encode(kEarlierLaunch);
  const std::string first = settings::encode(kFirstLaunch);
  const std::string damagedBackup = base64("[1,2,3,4,5,6,7]");
  const std::pair<const char*, std::string> damagedSaves[] = {
      {"9 characters", "eyJhIjoxf"},
      {"empty", ""},
      {"bad Base64", "@@@@@@@@@@@@"},
      {"bad JSON", base64(R"({"AppLaunchCount":)")},
      {"JSON array", base64("[1,2,3,4,5,6,7]")},
      {"JSON number", base64("1234567890")},
  };

  // Six cases here and three for each of the six damaged saves below make 24. The 10-character
  // save stays on disk as it was, while the backup is expected to hold the encoding of the table
  // read from it.
  std::vector<Case> cases = {
      {"first launch", std::nullopt, std::nullopt, kFirstLaunch, first, first},
      // A save that went missing beside a good backup is no first launch: the backup brings the progress back.
      {"a missing save beside a good backup", std::nullopt, earlier, kEarlierLaunch, earlier, earlier},
      {"a missing save beside a damaged backup", std::nullopt, damagedBackup, kFirstLaunch, first, damagedBackup},
      {"healthy start refreshes the backup", last, earlier, kLastLaunch, last, last},
      {"healthy start without a backup", last, std::nullopt, kLastLaunch, last, last},
      {"a 10-character save is read", "eyJhIjoxfQ", earlier, Table{{"a", 1LL}}, "eyJhIjoxfQ",
       settings::encode({{"a", 1LL}})},
  };
  for (const auto& [what, damaged] : damagedSaves) {
    cases.push_back({what, damaged, earlier, kEarlierLaunch, earlier, earlier});
    // Unlike a true first launch, which writes both files, a damaged save with no backup beside it
    // gets a fresh save and still no backup.
    cases.push_back({what, damaged, std::nullopt, kFirstLaunch, first, std::nullopt});
    cases.push_back({what, damaged, damagedBackup, kFirstLaunch, first, damagedBackup});
  }

  for (const Case& c : cases) {
    // Each damaged save runs three times under the same name, so the state of the backup is added
    // to tell the failures apart.
    SCOPED_TRACE(std::string(c.what) +
                 (c.backup ? c.backup == damagedBackup ? ", damaged backup" : ", good backup" : ", no backup"));
    put(settings::kSaveFile, c.save);
    put(settings::kBackupFile, c.backup);
    // Reset followed by open() stands for a new launch: the table must come from the two files
    // just put in place, not from the memory of the previous case.
    settings::resetForTests();
    settings::open();
    EXPECT_EQ(settings::all(), c.store);
    EXPECT_EQ(read(settings::kSaveFile), c.saveAfter);
    EXPECT_EQ(read(settings::kBackupFile), c.backupAfter);
  }
}

TEST_F(SaveStore, ASaveThatCannotBeReadIsRestoredAndTheBackupKept) {
  // A folder where the save should be: it exists but cannot be read, so this is no first launch that may
  // overwrite the backup.
  std::filesystem::create_directories(documents_ / settings::kSaveFile);
  const std::string earlier = settings::encode(kEarlierLaunch);
  put(settings::kBackupFile, earlier);
  settings::open();
  EXPECT_EQ(settings::all(), kEarlierLaunch);
  EXPECT_EQ(read(settings::kBackupFile), earlier);
}

// Whatever lies where a save belongs, the game starts, and the backup is never overwritten by a first launch.
TEST_F(SaveStore, AnythingButAReadableSaveIsRestoredFromTheBackupWithoutHoldingUpTheStart) {
  namespace fs = std::filesystem;
  const std::string earlier = settings::encode(kEarlierLaunch);
  // A well-formed save, but far bigger than any save of the game: only a stranger's file could be this size.
  const std::string huge = base64(R"({"DummyEntry":"1","Pad":")" + std::string(5u << 20, 'x') + R"("})");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // Each entry would trip a plain open-and-read differently: a pipe without a writer blocks,
  // /dev/zero has no end, a link to itself cannot be resolved, and a dangling link looks like a
  // missing file. The link to itself uses the bare file name because a relative target is resolved
  // from the link's own folder. A failed ASSERT_EQ in the pipe's lambda leaves the lambda, not the
  // test.
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone/savefile2.mdk", p); }},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"an oversized file", [&huge](const fs::path& p) { std::ofstream(p, std::ios::binary) << huge; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The path must be free first, since mkfifo and create_symlink fail on an existing entry and
    // the previous case left a restored save there.
    put(settings::kSaveFile, std::nullopt);
    c.make(documents_ / settings::kSaveFile);
    put(settings::kBackupFile, earlier);
    settings::resetForTests();
    settings::open();
    EXPECT_EQ(settings::all(), kEarlierLaunch);
    EXPECT_EQ(read(settings::kBackupFile), earlier);
    // The save file is a plain file again, holding the restored table.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(documents_ / settings::kSaveFile)));
    EXPECT_EQ(read(settings::kSaveFile), earlier);
  }

  // A damaged save beside a backup that is a pipe: nothing to restore, and neither file blocks the start.
  put(settings::kSaveFile, "@@@@@@@@@@@@");
  put(settings::kBackupFile, std::nullopt);
  ASSERT_EQ(mkfifo((documents_ / settings::kBackupFile).c_str(), 0600), 0);
  settings::resetForTests();
  settings::open();
  EXPECT_EQ(settings::all(), kFirstLaunch);
  // Looks at the type without opening the pipe; a backup written during this start would have
  // replaced it with a plain file.
  EXPECT_TRUE(fs::is_fifo(documents_ / settings::kBackupFile));
}

TEST_F(SaveStore, AFolderThatTakesNoWritesLeavesTheStoreInMemoryAndTheFilesAsTheyWere) {
  // Every write goes through a file beside its target; a folder in that place makes each write fail, as a
  // read-only or full disk would.
  const auto refuseWrites = [this] {
    for (const char* file : {settings::kSaveFile, settings::kBackupFile})
      std::filesystem::create_directories(testsupport::ownTemporaryFile(documents_ / file));
  };
  refuseWrites();
  settings::open();  // first launch
  EXPECT_EQ(settings::all(), kFirstLaunch);
  EXPECT_EQ(read(settings::kSaveFile), std::nullopt);

  const std::string last = settings::encode(kLastLaunch), earlier = settings::encode(kEarlierLaunch);
  // put() writes straight to the target without the file beside it, so it still works while the
  // store's own writes are refused.
  put(settings::kSaveFile, last);
  put(settings::kBackupFile, earlier);
  settings::resetForTests();
  // A healthy start would normally bring the backup up to date. That write fails here, so the
  // backup is still the earlier text at the end, and the start succeeds all the same.
  settings::open();
  EXPECT_EQ(settings::all(), kLastLaunch);
  settings::saveVar("PlayerCurrency", 50LL);
  settings::forceSave();
  // The failed forceSave does not undo saveVar: the 50 stays readable in memory although the file
  // still holds the old table.
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), 50);
  EXPECT_EQ(read(settings::kSaveFile), last);
  EXPECT_EQ(read(settings::kBackupFile), earlier);
}

TEST_F(SaveStore, WhatAnEarlierWriteLeftBehindNeitherHoldsUpNorRedirectsTheNextOne) {
  namespace fs = std::filesystem;
  testsupport::TempFolder elsewhere{"zorbic-elsewhere"};
  const fs::path outside = elsewhere / "notes.txt";
  std::ofstream(outside) << "not a save";
  // Opening a pipe for writing waits for a reader, so reusing this leftover as it stands would
  // hang the start.
  ASSERT_EQ(mkfifo(testsupport::ownTemporaryFile(documents_ / settings::kSaveFile).c_str(), 0600), 0);
  // Writing through this link would put the backup's text into notes.txt, outside the documents
  // folder, which the last check rules out.
  fs::create_symlink(outside, testsupport::ownTemporaryFile(documents_ / settings::kBackupFile));

  settings::open();  // first launch: both files are written
  const std::string first = settings::encode(kFirstLaunch);
  EXPECT_EQ(read(settings::kSaveFile), first);
  EXPECT_EQ(read(settings::kBackupFile), first);
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save");
}

TEST_F(SaveStore, AddingToANumberStopsAtTheEndsOfTheRange) {
  constexpr long long kMax = std::numeric_limits<long long>::max(), kMin = std::numeric_limits<long long>::min();
  struct Case {
    std::optional<settings::Value> before;
    long long amount;
    long long after;
  };
  // A missing key and a text both count as 0, so adding 10 gives 10. Five below the maximum plus
  // 10 would overflow by 5 and stops at the maximum instead; the lower end mirrors this. The last
  // case shows that a value at the limit can still move away from it.
  const Case cases[] = {
      {std::nullopt, 10, 10},
      {settings::Value(std::string("40")), 10, 10},  // a text is no number
      {settings::Value(30LL), -45, -15},
      {settings::Value(kMax - 5), 10, kMax},
      {settings::Value(kMax), 1, kMax},
      {settings::Value(kMin + 5), -10, kMin},
      {settings::Value(kMax), -1, kMax - 1},
  };
  settings::open();
  for (const Case& c : cases) {
    // Clears the previous result, so that a case with no starting value really finds the key
    // missing, wherever it stands in the list.
    settings::resetForTests();
    if (c.before) settings::saveVar("PlayerCurrency", *c.before);
    settings::addToNumber("PlayerCurrency", c.amount);
    EXPECT_EQ(settings::loadNumber("PlayerCurrency"), c.after) << c.amount;
  }
}

TEST_F(SaveStore, TheBackupLagsOneLaunchBehind) {
  settings::open();  // first launch
  settings::saveVar("AppLaunchCount", 1LL);
  const std::string firstText = settings::encode(kFirstLaunch);
  EXPECT_EQ(read(settings::kSaveFile), firstText) << "saveVar changes only the memory";

  settings::forceSave();
  const std::string afterFirst = settings::encode(settings::all());
  EXPECT_EQ(read(settings::kSaveFile), afterFirst);
  EXPECT_EQ(read(settings::kBackupFile), firstText) << "forceSave leaves the backup alone";

  settings::resetForTests();
  // Opening copies the table as it stands now, with a count of 1, to the backup. The 2 saved
  // afterwards reaches the save file alone, which leaves the backup one launch behind.
  settings::open();  // second launch: healthy, so the backup catches up
  EXPECT_EQ(settings::loadNumber("AppLaunchCount"), 1);
  settings::saveVar("AppLaunchCount", 2LL);
  settings::forceSave();
  EXPECT_EQ(read(settings::kBackupFile), afterFirst);
  EXPECT_EQ(read(settings::kSaveFile), settings::encode(settings::all()));
}

TEST_F(SaveStore, KeysHoldWholeNumbersAndTexts) {
  settings::open();
  EXPECT_EQ(settings::loadVar("BestTime40"), std::nullopt);
  EXPECT_EQ(settings::loadNumber("BestTime40"), std::nullopt);

  settings::saveVar("BestTime40", 95LL);
  settings::saveVar("BestTime40", 90LL);
  EXPECT_EQ(settings::loadNumber("BestTime40"), 90);
  EXPECT_EQ(settings::loadVar("BestTime40"), settings::Value(90LL));
  // The text "1" is not the number 1: a mode counts as open only with the number.
  EXPECT_EQ(settings::loadVar("DummyEntry"), settings::Value(std::string("1")));
  // loadVar hands the text back with its type, whereas loadNumber treats a text like a missing key
  // and does not parse it.
  EXPECT_EQ(settings::loadNumber("DummyEntry"), std::nullopt);
}

TEST_F(SaveStore, DroppedValuesDoNotReachTheBackup) {
  put(settings::kSaveFile, base64(R"({"DummyEntry":"1","Coins":40,"Odd":[1,2],"Half":0.5})"));
  settings::open();
  const Table kept{{"DummyEntry", std::string("1")}, {"Coins", 40LL}};
  EXPECT_EQ(settings::all(), kept);
  // The backup is the encoding of the table that was kept, not a copy of the save's bytes, so
  // "Odd" and "Half" are gone from it.
  EXPECT_EQ(read(settings::kBackupFile), settings::encode(kept));
}

}  // namespace
