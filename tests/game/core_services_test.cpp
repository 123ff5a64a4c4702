// The rewarded-video gateway's pending reward, the service settings, and the local analytics log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/admanager.h"
#include "core/config.h"
#include "core/globals.h"
#include "core/startup.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace {

// A service that reports what the test tells it to.
class ScriptedVideoService : public RewardedVideoService {
 public:
  // Keeps the listener so that report() can later play the service's part. Until this has run the
  // listener is empty, and calling report() would throw std::bad_function_call.
  void init(const std::string& gameId, std::function<void(const VideoEvent&)> l) override {
    initGameId = gameId;
    listener = std::move(l);
  }
  // Answers true for one placement name only, so a gateway that asked about another would find no
  // video even with ready set.
  bool isReady(const std::string& placement) const override { return ready && placement == "rewardedVideo"; }
  // Records the request and returns; nothing follows until the test calls report().
  void show(const std::string& placement) override { shown.push_back(placement); }
  bool isShowing() const override { return false; }
  void report(const std::string& phase) { listener(VideoEvent{phase}); }

  std::string initGameId;
  std::function<void(const VideoEvent&)> listener;
  bool ready = false;
  std::vector<std::string> shown;
};

// A gateway wired to a scripted service. The AdManager owns the service, so the raw pointer beside
// it is good only as long as ads lives.
struct Gateway {
  Gateway() {
    auto s = std::make_unique<ScriptedVideoService>();
    // Taken before the move, which leaves s null.
    service = s.get();
    ads = std::make_unique<AdManager>(std::move(s));
    // The game id is handed over here, so a test that depends on ANDROID must set it before it
    // builds a Gateway.
    ads->init();
  }
  ScriptedVideoService* service;
  std::unique_ptr<AdManager> ads;
};

// Puts the two global flags back when the test ends, also when a failed ASSERT returns early, so
// that tests run later in the same process don't inherit them.
class FlagsGuard {
 public:
  FlagsGuard() : android_(ANDROID), simulator_(SIMULATOR) {}
  ~FlagsGuard() {
    ANDROID = android_;
    SIMULATOR = simulator_;
  }

 private:
  bool android_, simulator_;
};

TEST(AdManager, OnlyACompletedVideoPaysThePendingRewardAndTheLatestOneWins) {
  Gateway g;
  int first = 0, second = 0;

  g.service->report("completed");  // before any showVideoAd: nothing to pay
  g.ads->showVideoAd([&] { ++first; });
  // Both calls reach the service, but this callback takes the place of the first, which is then
  // never paid.
  g.ads->showVideoAd([&] { ++second; });
  EXPECT_EQ(g.service->shown, (std::vector<std::string>{"rewardedVideo", "rewardedVideo"}));

  // These phases neither pay nor drop the pending reward: the completed video after them still
  // brings second to 1.
  for (const char* phase : {"failed", "skipped", "loaded"}) g.service->report(phase);
  EXPECT_EQ(second, 0);

  g.service->report("completed");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // The pending reward is never cleared: another completed video pays it again.
  g.service->report("completed");
  EXPECT_EQ(second, 2);
}

TEST(AdManager, ARewardMayAskForTheNextVideo) {
  Gateway g;
  int paid = 0;
  // The reward replaces the pending callback while it is itself running. The first completed video
  // adds 1 and leaves the inner callback pending; the second adds 10, which makes 11. Paying the
  // old reward twice would give 2.
  std::function<void()> reward = [&] {
    ++paid;
    g.ads->showVideoAd([&] { paid += 10; });
  };
  g.ads->showVideoAd(reward);
  g.service->report("completed");
  g.service->report("completed");
  EXPECT_EQ(paid, 11);
}

TEST(AdManager, AvailabilityFollowsTheServiceExceptOnTheSimulator) {
  FlagsGuard flags;
  struct Case {
    bool simulator, ready, available;
  };
  for (const Case& c :
       {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}, Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "simulator " << c.simulator << ", ready " << c.ready);
    // Set before the Gateway is built, so the case holds whether the flag is read at construction
    // or at the query.
    SIMULATOR = c.simulator;
    Gateway g;
    g.service->ready = c.ready;
    EXPECT_EQ(g.ads->isVideoAvailable(), c.available);
  }
}

TEST(AdManager, StartsTheServiceWithTheGameIdOfThePlatform) {
  FlagsGuard flags;
  ANDROID = false;
  Gateway other;
  ANDROID = true;
  Gateway android;
  EXPECT_EQ(other.service->initGameId, config::text("services.json", "video.gameId"));
  EXPECT_EQ(android.service->initGameId, config::text("services.json", "video.androidGameId"));
  // If both keys held the same id, the two checks above would pass even with the keys swapped.
  EXPECT_NE(other.service->initGameId, android.service->initGameId);
}

// The committed keys and ids are placeholders in the forms the services expect.
TEST(ServiceSettings, PlaceholdersHaveTheFormsOfRealKeysAndIds) {
  struct Case {
    const char* key;
    const char* form;
  };
  const Case cases[] = {
      {"analytics.androidKey", "[A-Z0-9]{20}"},
      {"analytics.key", "[A-Z0-9]{20}"},
      {"push.appId", "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"},
      {"push.senderNumber", "[0-9]{12}"},
      {"video.androidGameId", "[0-9]{7}"},
      {"video.gameId", "[0-9]{7}"},
  };
  for (const Case& c : cases) {
    const std::string value = config::text("services.json", c.key);
    // regex_match has to cover the whole value, so extra characters fail. A missing key reads as
    // empty text, which none of the forms accepts.
    EXPECT_TRUE(std::regex_match(value, std::regex(c.form))) << c.key << " = \"" << value << "\"";
  }
}

class ConfigFolder : public testing::Test {
 protected:
  void SetUp() override { setenv("ZORBIC_CONFIG", dir_.string().c_str(), 1); }
  // Later tests read the committed settings again instead of looking in a folder that is gone.
  void TearDown() override { unsetenv("ZORBIC_CONFIG"); }
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // next line reads it.
  void write(const std::string& name, const std::string& content) { std::ofstream(dir_ / name) << content; }
  testsupport::TempFolder dir_{"zorbic-config"};
};

TEST_F(ConfigFolder, ReadsDottedKeysAsText) {
  write("a.json", R"({"store": {"android": {"url": "market://x"}, "id": 42, "on": true, "list": [1]}, "n": null})");
  write("broken.json", R"({"store": )");
  struct Case {
    const char *file, *key, *expected;
  };
  const Case cases[] = {
      {"a.json", "store.android.url", "market://x"},
      {"a.json", "store.id", "42"},
      {"a.json", "store.on", "true"},
      {"a.json", "store.android", ""},  // a table is no text
      {"a.json", "store.list", ""},     // nor is a list
      {"a.json", "n", ""},              // nor nothing
      {"a.json", "store.missing", ""},
      {"a.json", "store.id.deeper", ""},  // a number has no keys
      {"a.json", "", ""},
      {"broken.json", "store", ""},
      {"absent.json", "store", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(config::text(c.file, c.key), c.expected) << c.file << " " << c.key;
  }
}

TEST_F(ConfigFolder, AFileEditedBetweenTwoStartsOfTheGameIsReadAnew) {
  write("a.json", R"({"store": {"id": 1}})");
  write("broken.json", R"({"store": )");
  {
    Harness game({}, zorbicStartup);
    EXPECT_EQ(config::text("a.json", "store.id"), "1");
    EXPECT_EQ(config::text("broken.json", "store.id"), "");
    // Both files change after the first start has read them, one from good to good and one from
    // broken to good. A value or a failure remembered across starts would show up below as 1 or as
    // empty text.
    write("a.json", R"({"store": {"id": 2}})");
    write("broken.json", R"({"store": {"id": 3}})");
  }
  Harness game({}, zorbicStartup);
  EXPECT_EQ(config::text("a.json", "store.id"), "2");
  EXPECT_EQ(config::text("broken.json", "store.id"), "3") << "mended since the last start";
}

TEST_F(ConfigFolder, TheEnvironmentPicksTheFolder) {
  EXPECT_EQ(config::directory(), dir_.string());
  // Without the variable the lookup falls back to another folder, where the real settings are
  // found. TearDown unsets it once more, which does no harm.
  unsetenv("ZORBIC_CONFIG");
  EXPECT_NE(config::directory(), dir_.string());
  EXPECT_FALSE(config::text("services.json", "video.gameId").empty());
}

}  // namespace
