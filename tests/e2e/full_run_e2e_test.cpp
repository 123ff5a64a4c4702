// A whole run of each mode played as a player plays it, through the command protocol only: the sound prompt, the menu
// and mode selection, then the 45 questions one after another, each solved by taps, drags, shakes, turns of the
// device and waits chosen from what the screen shows (read back from the dump), up to the game complete screen and
// back to the menu. The player knows the answers, so no life is lost anywhere; what the later questions ask about
// the earlier scenes (the tree's lights, the toy's price, the snowflake's taps) is what the player saw there.
//
// Each mode is played from a save in which it is open. A Mirror run shows every scene flipped left to right: the
// dump gives positions as seen on screen, and the player who knows where a scene's answer lies (the left edge, the
// gift on the right, the word at the end of the title) looks for it on the other side. A Sudden Death run is played
// on its one life. An Endurance lap leads from Question45 back to Question1, where the player lets the lives run
// out with no video to take, and the run ends on the game complete screen with its score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../game/question_fixture.h"
#include "core/settings.h"
#include "core/startup.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace {

using namespace qtest;

constexpr uint32_t kSeed = 2026;
constexpr float kWidth = 480;  // the content area's width: a Mirror run flips the picture about its middle

float num(const json& o, const char* field) { return o[field].get<float>(); }
bool inside(const Box& b, float x, float y) { return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax; }

// The art of an image, as the player sees it on screen.
std::string artOf(const std::string& image) {
  const auto svg = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "images" /
                   (image.substr(0, image.rfind('.')) + ".svg");
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The colours of the lit tree's lights, read from top to bottom.
std::vector<std::string> lightsFromTopToBottom(const std::string& art) {
  const std::regex light(R"(translate\(([-\d.]+) ([-\d.]+)\)[^>]*>\s*<circle[^>]*url\(#glow-(\w+)\))");
  std::multimap<float, std::string> byHeight;
  for (auto it = std::sregex_iterator(art.begin(), art.end(), light); it != std::sregex_iterator(); ++it)
    byHeight.emplace(std::stof((*it)[2]), (*it)[3]);
  std::vector<std::string> order;
  for (const auto& [y, colour] : byHeight)
    if (std::find(order.begin(), order.end(), colour) == order.end()) order.push_back(colour);
  return order;
}

// The price on a tag of the art, "$42.13" as "42.13".
std::string priceOn(const std::string& art) {
  std::smatch m;
  return std::regex_search(art, m, std::regex(R"(\$(\d+\.\d\d))")) ? m[1].str() : "";
}

// A run of one mode: how mode selection starts it, and what its end leaves in the save.
struct Mode {
  const char* name;
  const char* icon;  // its icon on mode selection
  const char* playerMode;
  int lives;  // at the start of the run
  bool mirror;
  settings::Table opened;  // the save the run starts from: the mode keys that open it
  const char* recordKey;   // the best time (or, in Endurance, score) the game complete screen keeps
  const char* opens;       // the mode key that finishing the run opens; none in Endurance
};

const Mode kModes[] = {
    {"Normal", "ModeNormal.png", "normal", 10, false, {}, "BestTime40", "ModeMirror"},
    {"Mirror", "ModeMirror.png", "mirror", 10, true, {{"ModeMirror", 1LL}}, "BestTimeMirror40", "ModeSuddenDeath"},
    {"SuddenDeath",
     "ModeSuddenDeath.png",
     "suddendeath",
     1,
     false,
     {{"ModeMirror", 1LL}, {"ModeSuddenDeath", 1LL}},
     "BestTimeSuddenDeath40",
     "ModeEndurance"},
    {"Endurance",
     "ModeEndurance.png",
     "endurance",
     10,
     false,
     {{"ModeMirror", 1LL}, {"ModeSuddenDeath", 1LL}, {"ModeEndurance", 1LL}},
     "BestScoreEndurance",
     nullptr},
};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

const char* const kRecordKeys[] = {"BestTime40", "BestTimeMirror40", "BestTimeSuddenDeath40", "BestScoreEndurance"};
const char* const kModeKeys[] = {"ModeMirror", "ModeSuddenDeath", "ModeEndurance"};

// The documents folder the game starts on, holding the save of the mode's run (none at all for Normal: a first
// launch).
class SaveFolder {
 public:
  explicit SaveFolder(const settings::Table& save) : dir_("zorbic-full-run") {
    if (!save.empty()) std::ofstream(dir_ / settings::kSaveFile) << settings::encode(save);
  }
  std::string path() const { return dir_.string(); }

 private:
  testsupport::TempFolder dir_;
};

HarnessOptions startingOn(const SaveFolder& folder) {
  HarnessOptions o = seeded(kSeed);
  o.documentsDir = folder.path();
  return o;
}

class FullRun : public testing::TestWithParam<Mode> {
 public:
  FullRun() : folder_(GetParam().opened), game(startingOn(folder_), zorbicStartup) {}

  const Mode& mode() const { return GetParam(); }
  bool endurance() const { return mode().opens == nullptr; }

  // ---------------- where the scene's places show on screen ----------------

  // A scene's x as the screen shows it, and an x on screen as the scene has it: a Mirror run flips the picture
  // about the middle, so the one turns into the other both ways.
  float shown(float x) const { return mode().mirror ? kWidth - x : x; }
  float sceneX(const json& o) const { return shown(num(o, "x")); }
  Box sceneBox(const json& o) const {
    const Box b = boxOf(o);
    return mode().mirror ? Box{kWidth - b.xMax, b.yMin, kWidth - b.xMin, b.yMax} : b;
  }
  // An object's turn in the scene: the flipped picture shows every turn the other way round.
  float sceneTurn(const json& o) const { return mode().mirror ? -num(o, "rotation") : num(o, "rotation"); }

  // ---------------- what the player looks at ----------------

  json dump() { return game.dump(); }
  std::string scene() { return dump()["scene"]; }
  json see(const json& d, const std::string& what) {
    const json o = objectShowing(d, what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen in " << str(d["scene"]);
    return o;
  }
  json see(const std::string& what) { return see(dump(), what); }
  // The topmost object showing this image or text.
  json topmost(const std::string& what) {
    const std::vector<json> all = objectsShowing(dump(), what);
    EXPECT_FALSE(all.empty()) << what << " is not on screen";
    return all.empty() ? json(nullptr) : all.back();
  }
  // The one text made of digits only standing at this x (a counter's number).
  std::string numberAt(float x) {
    const json d = dump();
    for (const auto& o : d["objects"]) {
      const std::string t = str(o["text"]);
      if (o["kind"] == "text" && !t.empty() && t.find_first_not_of("-0123456789") == std::string::npos &&
          std::abs(num(o, "x") - x) < 1)
        return t;
    }
    return "";
  }

  // The screen in a few words, for a failure report: what shows where, the falling snow left out.
  static std::string describe(const json& d) {
    std::ostringstream out;
    for (const auto& o : d["objects"]) {
      if (o["image"] == "ParticleSnow.png") continue;
      out << "  " << o["kind"].get<std::string>() << ' ' << (o["image"].is_string() ? str(o["image"]) : str(o["text"]))
          << " at " << at(o) << " (" << o["w"] << " x " << o["h"] << ", alpha " << o["alpha"]
          << (o["touchable"].get<bool>() ? ", touchable" : "") << ")\n";
    }
    out << "  continue offer: " << d["continueOffer"] << ", alerts: " << d["alerts"].dump();
    return out.str();
  }

  // ---------------- what the player does ----------------

  // A point of the object that the HUD's answer button does not cover.
  std::string pointOn(const json& o) {
    const json button = objectShowing(dump(), "AnswerButton.png");
    const Box b = boxOf(o);
    const float w = b.xMax - b.xMin, h = b.yMax - b.yMin;
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, std::pair{0.3f, 0.3f}, std::pair{0.5f, 0.25f},
                                 std::pair{0.25f, 0.5f}, std::pair{0.2f, 0.2f}}) {
      const float x = b.xMin + w * fx, y = b.yMin + h * fy;
      if (button.is_null() || !inside(boxOf(button), x, y)) return at(x, y);
    }
    return at(o);
  }
  void touch(const json& o) {
    ASSERT_FALSE(o.is_null());
    game.run("tap " + pointOn(o));
  }
  void tap(const std::string& what) { touch(see(what)); }
  void tapAt(float x, float y) { game.run("tap " + at(x, y)); }
  void dragObject(const json& o, float x, float y, int moves = 10) {
    ASSERT_FALSE(o.is_null());
    game.run("drag " + at(o) + " " + at(x, y) + " " + std::to_string(moves));
  }
  void drag(const std::string& what, float x, float y) { dragObject(see(what), x, y); }
  void dragOnto(const std::string& what, const std::string& target) {
    const json t = see(target);
    drag(what, num(t, "x"), num(t, "y"));
  }
  // Frame by frame until the screen shows what `ready` looks for (at most `frames` frames).
  bool watchFor(const std::function<bool(const json&)>& ready, int frames = 600) {
    for (int f = 0; f < frames; ++f) {
      if (ready(dump())) return true;
      game.run("frames 1");
    }
    return false;
  }

  // ---------------- the walkthrough ----------------

  // The scene that follows a solved question: after a while (the flash, the finale) the next scene is on screen.
  bool arrives(const std::string& next, int withinMs) {
    for (int waited = 0; waited <= withinMs; waited += 20) {
      if (scene() == next) return true;
      game.run("wait 20");
    }
    return false;
  }

  // Plays question n with `solve`, then checks that the run has moved on to the next scene with every life. After
  // Question45 an Endurance lap starts over on Question1; every other run ends on the game complete screen.
  void play(int n, void (FullRun::*solve)(), int withinMs = 4000) {
    if (stopped_) return;
    const std::string here = "Question" + std::to_string(n);
    const std::string next =
        n == 45 ? (endurance() ? "Question1" : "gamecomplete") : "Question" + std::to_string(n + 1);
    json d = dump();
    if (d["scene"] != here) {
      stopped_ = true;
      ADD_FAILURE() << "expected " << here << " on screen, but it is " << d["scene"];
      return;
    }
    EXPECT_EQ(d["numberOfQuestions"], n - 1) << here << " counts itself (Question1 at the start of a run does not)";
    EXPECT_EQ(d["currentQuestion"], n);
    EXPECT_TRUE(d["hud"]["visible"].get<bool>()) << here;
    EXPECT_EQ(d["playerMode"], mode().playerMode) << here;
    EXPECT_EQ(d["wantsMirrorMode"], mode().mirror) << here;
    (this->*solve)();
    const bool moved = !HasFatalFailure() && arrives(next, withinMs);
    d = dump();
    if (!moved) {
      stopped_ = true;
      ADD_FAILURE() << here << " could not be solved as a player solves it: still on " << d["scene"] << " with "
                    << d["lives"] << " lives.\nThe screen, bottom to top:\n"
                    << describe(d);
      return;
    }
    if (d["lives"] != mode().lives) {
      stopped_ = true;
      ADD_FAILURE() << here << " cost a life on the way to " << next << ": " << d["lives"] << " lives";
      return;
    }
    game.run("wait 100");  // the new scene settles before the next touch
  }
  bool stopped_ = false;

  // What the player saw in earlier scenes and needs later.
  struct Memory {
    std::vector<std::string> treeLights;  // the lit tree's colours from top to bottom (Question 2)
    std::string price;                    // the toy's price tag (Question 4)
    int snowflakeTaps = 0;                // the touches the snowstorm took (Question 24)
  } seen;

  // ---------------- the front end ----------------

  void soundPromptMenuAndMode() {
    game.run("wait 500");
    ASSERT_EQ(scene(), "soundsscreen");
    tap("Yes");
    game.run("wait 500");
    ASSERT_EQ(scene(), "menu");
    touch(textContaining(dump(), "Play!"));
    game.run("wait 500");
    ASSERT_EQ(scene(), "pregame");
    tap(mode().icon);
    game.run("wait 300");
    const json d = dump();
    ASSERT_EQ(d["scene"], "Question1") << "the mode did not start; alerts: " << d["alerts"].dump();
    EXPECT_EQ(d["playerMode"], mode().playerMode);
    EXPECT_EQ(d["wantsMirrorMode"], mode().mirror);
    EXPECT_EQ(d["lives"], mode().lives);
    EXPECT_EQ(d["hud"]["lives"], "Lives: " + std::to_string(mode().lives));
    EXPECT_EQ(d["numberOfQuestions"], 0);
    // The HUD's clock stands at the top left of the scene: on the right of the screen in a Mirror run.
    const json clock = textContaining(d, "Time: ");
    ASSERT_FALSE(clock.is_null());
    EXPECT_LT(sceneX(clock), kWidth / 2) << "Question1 is " << (mode().mirror ? "not " : "") << "flipped";
  }

  // ---------------- Questions 1 to 10 ----------------

  void makeItSnow() { game.run("shake"); }

  void turnOffTheLights() {
    ASSERT_TRUE(watchFor([](const json& d) { return alphaOf(d, "ChristmasTreeOn.png") == 1; }, 200))
        << "the tree never lit up";
    seen.treeLights = lightsFromTopToBottom(artOf(see("ChristmasTreeOn.png")["image"]));
    const json tree = see("ChristmasTreeOff.png");
    dragObject(tree, num(tree, "x") + 140, num(tree, "y"));
    tap("LightSwitch.png");
  }

  void snowballsAgainstThePresent() {
    const float restY = num(see("Snowball.png"), "y");
    for (int throwNo = 0; throwNo < 12 && scene() == "Question3"; ++throwNo) {
      watchFor([&](const json& d) {
        for (const auto& o : d["objects"])
          if (str(o["image"]).rfind("OrangePresent", 0) == 0) return std::abs(num(o, "y") - restY) <= 20;
        return d["scene"] != "Question3";
      });
      if (scene() != "Question3") break;
      tap("Snowball.png");
      game.run("wait 400");
    }
  }

  void theToyWithThePriceTag() {
    const json toy = see("ToyBlaster.png");
    seen.price = priceOn(artOf(toy["image"]));
    touch(toy);
  }

  // Day k shows in its square; counting on along the rows of seven, the 25th is 25 - k squares further. The
  // calendar's weeks run from its left edge, which a Mirror run shows on the right.
  void christmasDay() {
    const json d = dump();
    const json calendar = see(d, "Calendar.png");
    json day;
    for (const auto& o : d["objects"])
      if (o["kind"] == "text" && str(o["text"]).size() == 1 && std::isdigit(str(o["text"])[0])) day = o;
    ASSERT_FALSE(day.is_null()) << "no day on the calendar";
    const float pitch = 33, firstX = sceneBox(calendar).xMin + 20.5f, firstY = boxOf(calendar).yMin + 53.5f;
    const int k = std::stoi(str(day["text"]));
    const int square = static_cast<int>(std::lround((sceneX(day) - firstX) / pitch)) +
                       7 * static_cast<int>(std::lround((num(day, "y") - firstY) / pitch)) + 25 - k;
    tapAt(shown(firstX + pitch * static_cast<float>(square % 7)), firstY + pitch * static_cast<float>(square / 7));
  }

  // Pulled back to the scene's left edge like a slingshot.
  void launchTheSleigh() {
    const json sleigh = see("Sleigh.png");
    dragObject(sleigh, shown(10), num(sleigh, "y"));
  }

  void stuffTheStocking() { dragOnto("Stuff", "Stocking.png"); }

  void makeASnowAngel() {
    const Box angel = boxOf(see("SnowAngel.png"));
    const float x1 = angel.xMin + 40, x2 = angel.xMax - 40, y1 = angel.yMin + 40, y2 = angel.yMax - 40;
    game.run("drag " + at(x1, y1) + " " + at(x2, y2) + " 100\ndrag " + at(x2, y1) + " " + at(x1, y2) + " 100");
    ASSERT_TRUE(watchFor([](const json& d) { return alphaOf(d, "BackButton.png") == 1; }, 60)) << "no arrow";
    tap("BackButton.png");
  }

  // The stars are dragged off the tree one by one until the red button shows under the place of one of them.
  void stopTheStarsFlashing() {
    const std::vector<std::pair<float, float>> aside = {{40, 80},  {40, 115},  {40, 150},  {40, 185},  {40, 220},
                                                        {440, 80}, {440, 115}, {440, 150}, {440, 185}, {440, 220}};
    for (size_t k = 0; k < aside.size(); ++k) {
      const json d = dump();
      const json button = see(d, "RedCircle.png");
      bool covered = false;
      for (const json& star : objectsShowing(d, "ChristmasStarOff.png"))
        covered = covered || overlap(boxOf(star), boxOf(button));
      if (!covered) return touch(button);
      // The star still standing on the tree that is drawn first.
      for (const json& star : objectsShowing(d, "ChristmasStarOff.png"))
        if (num(star, "x") > 60 && num(star, "x") < 420) {
          dragObject(star, aside[k].first, aside[k].second);
          break;
        }
    }
    tap("RedCircle.png");
  }

  void findTheNorthPole() { game.run("tilt upside-down"); }
  void holdTheDeviceNormallyAgain() { game.run("tilt upright"); }

  // ---------------- Questions 11 to 15 ----------------

  // A finger slid along each row of scratch pieces, a unit at a time, where only that row lies.
  void scratchTheGiftCard() {
    std::set<float> rows;
    float left = 1e9f, right = -1e9f;
    for (const json& p : objectsShowing(dump(), "GiftCardPiece.png")) {
      rows.insert(num(p, "y"));
      left = std::min(left, boxOf(p).xMin);
      right = std::max(right, boxOf(p).xMax);
    }
    ASSERT_EQ(rows.size(), 3u) << "three rows of scratch pieces";
    for (const float y : {*rows.begin() - 4, *std::next(rows.begin()), *rows.rbegin() + 4}) {
      std::string rub = "down " + at(left, y) + "\n";
      for (float x = left + 1; x <= right; x += 1) rub += "move " + at(x, y) + "\n";
      game.run(rub + "up " + at(right, y));
    }
    game.run("wait 300");  // the title pops
    tap("GiftCard.png");
  }

  // Each icicle is caught as it falls through the middle of the screen.
  void catchTheIcicles() {
    std::set<float> caught;
    for (int f = 0; f < 600 && scene() == "Question12"; ++f) {
      for (const json& i : objectsShowing(dump(), "Icicle.png"))
        if (num(i, "y") >= 130 && num(i, "y") <= 230 && caught.insert(num(i, "x")).second) touch(i);
      game.run("frames 1");
    }
  }

  void hangTheWreath() {
    const json nail = see("WreathNail.png"), door = see("WreathDoor.png");
    // The nail sticks out of the scene's left edge.
    game.run("drag " + at(shown(std::max(sceneBox(nail).xMin, 0.0f) + 8), num(nail, "y")) + " " +
             at(num(door, "x"), boxOf(door).yMin + 40));
    const json head = see("WreathNailHead.png");
    drag("Wreath.png", num(head, "x"), num(head, "y") + 15);
  }

  void theElvesInOrder() {
    for (const char* elf : {"ElfPurple.png", "ElfGreen.png", "ElfRed.png"}) tap(elf);
    const json title = see("Tap purple, green, red, then yellow!");
    tapAt(shown(sceneBox(title).xMax - 30), num(title, "y"));  // the title's last word, "yellow"
  }

  void presentsInTheChimney() {
    const json title = textContaining(dump(), "chimney");
    ASSERT_FALSE(title.is_null());
    const float wordX = shown(sceneBox(title).xMax - 45), wordY = num(title, "y");  // the title's last word, "chimney"
    std::vector<std::string> left = {"PresentBlue.png", "PresentRed.png", "PresentYellow.png"};
    for (int attempt = 0; attempt < 12 && !left.empty(); ++attempt) {
      const std::string present = left[static_cast<size_t>(attempt) % left.size()];
      if (pushIntoChimney(present, wordX, wordY)) left.erase(std::find(left.begin(), left.end(), present));
    }
    ASSERT_TRUE(left.empty()) << left.front() << " never went down the chimney";
  }

  // ---------------- Questions 16 to 20 ----------------

  void hotChocolate() {
    drag("Mug.png", shown(380), 250);  // to the scene's right, off the Heat button that lies left of its centre
    tap("ButtonRed.png");              // the Heat button the mug hid
  }

  void poinsettiaPoints() {
    countWith(counterButton(true), 25, num(see("0"), "x"));
    tap("Submit");
  }

  void leftOrRightMittens() {
    const bool left = !textContaining(dump(), "left mittens").is_null();
    ASSERT_TRUE(left || !textContaining(dump(), "right mittens").is_null()) << "the title names no side";
    for (const MittenPlace& m : kMittens)
      if (m.left == left) tapAt(shown(m.x), m.y);
  }

  void letterCookies() {
    for (const char letter : std::string("GINGERBREAD")) tap(std::string("Gingerbread") + letter + ".png");
  }

  void bakingAt425() {
    const json title = textContaining(dump(), "Bake the cookie");
    ASSERT_FALSE(title.is_null());
    tapAt(shown(sceneX(title) - 140), num(title, "y"));  // the title's first word, "Bake"
    game.run("wait 300");
    ASSERT_FALSE(objectShowing(dump(), "BAKE").is_null()) << "the oven is still on broil";
    countWith(counterButton(true), 425, num(see("50"), "x"));
    tap("ButtonRed.png");
  }

  // ---------------- Questions 21 to 25 ----------------

  // The bulbs hang on the clips of the wire, from the scene's left to its right, in the order the tree showed its
  // lights.
  void orderOfTheLights() {
    ASSERT_EQ(seen.treeLights.size(), 4u) << "the lit tree showed no four colours";
    const float clips[] = {80, 187, 292, 399};
    const float overWire = num(see("LightWire.png"), "y") - 54;
    for (size_t i = 0; i < 4; ++i) {
      std::string colour = seen.treeLights[i];
      colour[0] = static_cast<char>(std::toupper(colour[0]));
      drag("Light" + colour + "Off.png", shown(clips[i]), overWire);
      game.run("wait 300");
    }
  }

  void snowmanFromRightToLeft() {
    const json title = textContaining(dump(), "snowman");
    ASSERT_FALSE(title.is_null());
    const float wordX = shown(190), wordY = num(title, "y");  // the word "snowman" in the title
    tapAt(wordX, wordY);
    tapAt(wordX, wordY);
    const json large = see("SnowmanLarge.png");
    drag("SnowmanMedium.png", num(large, "x"), num(large, "y") - 40);
    tapAt(wordX, wordY);
    const json medium = see("SnowmanMedium.png");
    drag("SnowmanSmall.png", num(medium, "x"), num(medium, "y") - 35);
    for (const char* part : {"right arm", "right glove", "face", "hat", "left arm", "left glove"}) touchPart(part);
  }

  void santaDownTheChimney() {
    for (int i = 0; i < 5; ++i) {
      tap("ChimneyNormal.png");
      game.run("wait 50");
    }
    game.run("shake");
  }

  void snowstormIn15Seconds() {
    while (scene() == "Question24" && seen.snowflakeTaps < 20) {
      touch(topmost("Snowflake.png"));  // above the faint flakes it leaves
      ++seen.snowflakeTaps;
      game.run("wait 320");
    }
  }

  // The bells by the digits of the toy's price, in the order they stand on its tag.
  void bellsByThePriceOfTheGift() {
    ASSERT_FALSE(seen.price.empty()) << "the toy's price was not seen";
    for (const char digit : seen.price) {
      if (digit == '.') continue;
      touch(bellNumbered(digit - '0'));
      game.run("wait 200");
    }
  }

  // ---------------- Questions 26 to 30 ----------------

  // Turned upside down, the hats let out three groups of twelve canes.
  void candyCanesUnderTheHats() {
    game.run("tilt upside-down\nwait 500\ntilt upright\nwait 100");
    const std::vector<json> groups = objectsShowing(dump(), "CandyCaneGroup.png");
    int canes = 0;
    for (const json& g : groups) canes += num(g, "w") > 140 ? 12 : 0;
    ASSERT_EQ(canes, 36) << "the canes did not come out of the three hats";
    const std::vector<json> buttons = objectsShowing(dump(), "CounterButton.png");
    ASSERT_EQ(buttons.size(), 2u);
    countWith(sceneX(buttons[0]) > sceneX(buttons[1]) ? buttons[0] : buttons[1], canes,  // up: right of the count
              num(see("0"), "x"));
    tap("Submit");
  }

  // Two cards at a time swapped, each place in turn given the name that comes there in the alphabet.
  void reindeerInAlphabeticalOrder() {
    for (int swaps = 0; swaps < 9 && scene() == "Question27"; ++swaps) {
      const std::vector<std::string> order = namesInReadingOrder();
      std::vector<std::string> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(order.size(), 9u) << "nine reindeer";
      const size_t i =
          static_cast<size_t>(std::mismatch(order.begin(), order.end(), sorted.begin()).first - order.begin());
      if (i == order.size()) break;
      tap(order[i]);
      tap(sorted[i]);
      game.run("wait 320");
    }
  }

  // Each ornament is stopped hanging upright (its hook at the top), then a word "string" from the title is let go
  // on it.
  void stringsForTheOrnaments() {
    json title;
    const json d = dump();
    for (const auto& o : d["objects"])
      if (str(o["text"]).find("string") != std::string::npos && o["text"] != "string") title = o;
    ASSERT_FALSE(title.is_null()) << "no title asking for string";
    for (const json& o : objectsShowing(dump(), "Ornament.png")) {
      const float x = num(o, "x"), y = num(o, "y");
      ASSERT_TRUE(watchFor(
          [&](const json& d) {
            for (const json& each : objectsShowing(d, "Ornament.png"))
              if (num(each, "x") == x) return sceneTurn(each) >= -15 && sceneTurn(each) <= -3;
            return false;
          },
          200))
          << "the ornament at " << x << " never came upright";
      tapAt(x, y);
      game.run("down " + at(shown(sceneX(title) - 70), num(title, "y")) + "\nmove " + at(shown(200), 80) + "\nmove " +
               at(x, 130) + "\nup " + at(x, 130));
    }
  }

  void theFourthStar() {
    const json card = see("ChristmasCardClosed.png");
    tapAt(num(card, "x"), num(card, "y") - 42);  // seven stars across the card: the fourth in the middle
  }

  void whatChangedOnTheCard() {
    const json card = see("ChristmasCardChanged.png");
    tapAt(shown(sceneX(card) - 8), num(card, "y") + 70);  // where the ornament at the tree's bottom right was
  }

  // ---------------- Questions 31 to 35 ----------------

  void theOddHolly() { tap("Holly2.png"); }

  void growNameAndDressTheTree() {
    dragOnto("Seeds.png", "WaterGlass.png");
    game.run("wait 300");
    dragOnto("Christmas", "Tree.png");
    game.run("wait 300");
    dragOnto("CandyCane.png", "ChristmasTreeOn.png");
  }

  void crackerArithmetic() {
    const json d = dump();
    int a = 0, b = 0, c = 0;
    for (const auto& o : d["objects"])
      if (std::sscanf(str(o["text"]).c_str(), "Tap the cracker %d + %d - %d times!", &a, &b, &c) == 3) break;
    ASSERT_GT(a, 0) << "no sum in the title";
    for (int i = 0; i < a + b - c; ++i) {
      tap("Cracker.png");
      game.run("wait 50");
    }
  }

  void snowflakesRemembered() {
    ASSERT_GT(seen.snowflakeTaps, 0) << "the snowstorm was not seen";
    countWith(counterButton(true), seen.snowflakeTaps, num(see("0"), "x"));
    tap("Submit");
  }

  void theElfInTheWindows() { tap("ElfGreen.png"); }

  // ---------------- Questions 36 to 40 ----------------

  void stockingsOverTheFire() {
    const json fireplace = see("Fireplace_fireplace.png"), stockings = see("Fireplace_stockingsnormal.png");
    dragObject(stockings, num(stockings, "x"), num(fireplace, "y") - 130);
  }

  void snowOnTheTree() { game.run("shake"); }

  void theRealSanta() {
    const json title = see("Tap only the real Santa!");
    tapAt(shown(sceneX(title) + 65), num(title, "y"));  // where the words "real Santa" stand on the title's line
  }

  // The skate behind takes each turn: the front one first (on its boot), then the two by turns. The skates glide
  // towards the scene's right, which a Mirror run shows on the left.
  void skatingInTurns() {
    for (int stride = 0; stride < 20 && scene() == "Question39" && dump()["lives"] == mode().lives; ++stride) {
      json back, front;
      for (const json& s : objectsShowing(dump(), "Skate.png")) (num(s, "w") < 120 ? back : front) = s;
      if (sceneX(front) < sceneX(back)) {
        tapAt(shown(sceneX(front) - 22), num(front, "y"));
      } else {
        // A part of the small skate that the big one does not cover.
        const Box big = sceneBox(front);
        for (const auto& [dx, dy] : {std::pair{30.0f, -25.0f}, std::pair{-35.0f, -10.0f}, std::pair{0.0f, -35.0f}})
          if (!inside(big, sceneX(back) + dx, num(back, "y") + dy)) {
            tapAt(shown(sceneX(back) + dx), num(back, "y") + dy);
            break;
          }
      }
      game.run("wait 250");
    }
  }

  // Every snowball is smashed as soon as it flies into view.
  void snowballsAgainstTheSnowglobe() {
    for (int t = 0; t < 200 && scene() == "Question40"; ++t) {
      for (const json& ball : objectsShowing(dump(), "Snowball.png"))
        if (num(ball, "x") > 10 && num(ball, "x") < 470 && num(ball, "y") > 10 && num(ball, "y") < 310) touch(ball);
      game.run("wait 50");
    }
  }

  // ---------------- Questions 41 to 45 ----------------

  // Each candle in turn is dragged off the ones hidden inside it; the smallest is tapped.
  void nestedCandles() {
    const std::vector<std::pair<float, float>> aside = {{72, 165}, {408, 165}, {240, 82},  {240, 238},
                                                        {120, 82}, {360, 82},  {120, 238}, {360, 238}};
    const json big = see("Candle.png");
    for (const auto& [x, y] : aside) {
      game.run("drag " + at(big) + " " + at(x, y));
      game.run("wait 250");
    }
    json smallest;
    for (const json& c : objectsShowing(dump(), "Candle.png"))
      if (smallest.is_null() || num(c, "w") < num(smallest, "w")) smallest = c;
    touch(smallest);
  }

  void eggInTheCarton() {
    dragOnto("egg", "EggNog_one.png");
    ASSERT_TRUE(watchFor([](const json& d) { return alphaOf(d, "BackButton.png") == 1; }, 60)) << "no arrow";
    tap("BackButton.png");
  }

  // The gift on the scene's right: on the left of the screen in a Mirror run.
  void theRightGift() {
    json right;
    for (const json& g : objectsShowing(dump(), "Gift.png"))
      if (right.is_null() || sceneX(g) > sceneX(right)) right = g;
    touch(right);
  }

  void lightsOfTheLogCabin() {
    std::string touches;
    for (const json& w : objectsShowing(dump(), "LogCabin_windowon.png")) touches += "tap " + at(w) + "\n";
    game.run(touches);
  }

  void feedingRudolph() {
    const json deer = see("Reindeer_generic.png");
    tapAt(num(deer, "x"), num(deer, "y") + 65);  // the nose
    game.run("wait 300");
    const json rudolph = see("Reindeer_rudolph.png");
    for (const json& carrot : objectsShowing(dump(), "Carrot.png"))
      dragObject(carrot, num(rudolph, "x"), num(rudolph, "y"));
  }

  // ---------------- helpers of the questions ----------------

  // The counter button standing higher (up: true) or lower on screen.
  json counterButton(bool up) {
    const std::vector<json> buttons = objectsShowing(dump(), "CounterButton.png");
    EXPECT_EQ(buttons.size(), 2u);
    if (buttons.size() != 2) return nullptr;
    return buttons[(num(buttons[0], "y") < num(buttons[1], "y")) == up ? 0 : 1];
  }
  // Presses the button until the counter standing at x shows the target.
  void countWith(const json& button, int target, float counterX) {
    ASSERT_FALSE(button.is_null());
    for (int i = 0; i < 100 && numberAt(counterX) != std::to_string(target); ++i) touch(button);
    ASSERT_EQ(numberAt(counterX), std::to_string(target)) << "the counter never showed " << target;
  }

  struct MittenPlace {
    float x, y;  // in the scene
    bool left;   // as the picture of the mitten shows it
  };
  static constexpr MittenPlace kMittens[] = {
      {60, 110, true},  {152, 110, false}, {244, 110, false}, {336, 110, true},  {428, 110, false},
      {60, 214, false}, {152, 214, false}, {244, 214, true},  {336, 214, false}, {428, 214, false},
  };

  // A point of the present that nothing touchable drawn above it covers.
  std::pair<float, float> gripOn(const std::string& image) {
    const json d = dump();
    const json& objects = d["objects"];
    size_t self = objects.size();
    for (size_t k = 0; k < objects.size(); ++k)
      if (objects[k]["image"] == image) self = k;
    if (self == objects.size()) return {-1, -1};
    const auto turn = [](const json& o) { return num(o, "rotation") * 3.14159265f / 180; };
    const auto covers = [&](const json& o, float px, float py) {
      if (str(o["image"]).rfind("Present", 0) != 0) return inside(boxOf(o), px, py);
      const float a = turn(o), dx = px - num(o, "x"), dy = py - num(o, "y");
      return std::abs(dx * std::cos(a) + dy * std::sin(a)) <= 35 &&
             std::abs(-dx * std::sin(a) + dy * std::cos(a)) <= 35;
    };
    const json& me = objects[self];
    for (float v = 0; v <= 28; v = v > 0 ? -v : 4 - v)
      for (float u = 0; u <= 28; u = u > 0 ? -u : 4 - u) {
        const float a = turn(me);
        const float px = num(me, "x") + u * std::cos(a) - v * std::sin(a);
        const float py = num(me, "y") + u * std::sin(a) + v * std::cos(a);
        if (px < 2 || px > 478 || py < 2 || py > 318) continue;
        bool covered = false;
        for (size_t k = self + 1; k < objects.size() && !covered; ++k)
          covered = objects[k]["touchable"].get<bool>() && covers(objects[k], px, py);
        if (!covered) return {px, py};
      }
    return {-1, -1};
  }
  // Takes hold of the present, slides the finger onto the word and holds it there, moving a little, until the
  // present goes in; whether it did.
  bool pushIntoChimney(const std::string& present, float wordX, float wordY) {
    game.run("wait 1500");  // the presents come to rest
    dump();
    const auto [x0, y0] = gripOn(present);
    if (x0 < 0) return false;
    game.run("down " + at(x0, y0));
    bool in = false;
    for (int k = 1; k <= 90 && !in; ++k) {
      const float f = std::min(1.0f, static_cast<float>(k) / 30);
      const float jiggle = k > 30 ? static_cast<float>(k % 3) - 1 : 0;
      game.run("move " + at(x0 + (wordX - x0) * f + jiggle, y0 + (wordY - y0) * f) + "\nframes 1");
      in = heard(dump(), "bloop");
    }
    game.run("up " + at(wordX, wordY) + "\nwait 50");
    return in;
  }

  // The snowman's parts by name: of the two arms and the two gloves, the left one lies further left in the scene
  // (further right on screen in a Mirror run); an arm is touched below its glove.
  void touchPart(const std::string& name) {
    const json d = dump();
    const auto pick = [&](const std::string& image, bool left) {
      const std::vector<json> two = objectsShowing(d, image);
      if (two.size() != 2) return json(nullptr);
      return two[(sceneX(two[0]) < sceneX(two[1])) == left ? 0 : 1];
    };
    json part;
    if (name == "left arm" || name == "right arm") part = pick("SnowmanArm.png", name == "left arm");
    if (name == "left glove" || name == "right glove") part = pick("SnowmanGlove.png", name == "left glove");
    if (name == "face") part = objectShowing(d, "SnowmanFace.png");
    if (name == "hat") part = objectShowing(d, "SnowmanHat.png");
    ASSERT_FALSE(part.is_null()) << "the snowman's " << name << " is not there";
    tapAt(num(part, "x"), num(part, "y") + (name.find("arm") != std::string::npos ? 10.0f : 0.0f));
  }

  // The bell nearest to the number it carries.
  json bellNumbered(int n) {
    const json d = dump();
    const json number = see(d, std::to_string(n));
    json nearest;
    float best = 1e9f;
    for (const json& b : objectsShowing(d, "Bell.png")) {
      const float dist = std::hypot(num(b, "x") - num(number, "x"), num(b, "y") - num(number, "y"));
      if (dist < best) best = dist, nearest = b;
    }
    return nearest;
  }

  // The reindeer's names as they stand, row by row from the top, each row from the scene's left to its right.
  std::vector<std::string> namesInReadingOrder() {
    std::vector<std::tuple<int, float, std::string>> cards;
    const json d = dump();
    for (const auto& o : d["objects"]) {
      const std::string t = str(o["text"]);
      if (o["kind"] == "text" && num(o, "y") > 80 && !t.empty() && t.find_first_of("0123456789: ") == std::string::npos)
        cards.emplace_back(static_cast<int>(std::lround(num(o, "y") / 20)), sceneX(o), t);
    }
    std::sort(cards.begin(), cards.end());
    std::vector<std::string> names;
    for (const auto& c : cards) names.push_back(std::get<2>(c));
    return names;
  }

  // ---------------- the end of the run ----------------

  // A number the save holds, 0 when it holds none (-1 when it holds something else).
  static long long saved(const json& d, const std::string& key) {
    if (!d["save"].contains(key)) return 0;
    const json& v = d["save"][key];
    return v.is_number() ? v.get<long long>() : -1;
  }

  // A timed run ends on the game complete screen, drawn unflipped whatever the mode: the time graded, the mode's
  // best time kept, the next mode opened, a rank earned and the coins of the run paid, once.
  void gameCompleteAndBackToTheMenu() {
    if (stopped_) return;
    json d = dump();
    ASSERT_EQ(d["scene"], "gamecomplete");
    EXPECT_EQ(saved(d, "PlayerCurrency"), 440) << "10 coins for each of the 44 questions counted";
    EXPECT_EQ(saved(d, mode().opens), 1) << "finishing " << mode().name << " opens " << mode().opens;
    EXPECT_FALSE(d["hud"]["visible"].get<bool>());
    const int t = d["time"];
    EXPECT_GT(t, 30) << "the run took its time";
    EXPECT_EQ(saved(d, mode().recordKey), t) << "the first " << mode().name << " run sets the record";
    for (const char* key : kRecordKeys) {
      if (key != std::string(mode().recordKey)) {
        EXPECT_EQ(saved(d, key), 0) << key << " belongs to another mode";
      }
    }
    EXPECT_TRUE(objectShowing(d, " Congratulations!").is_object());
    EXPECT_TRUE(objectShowing(d, "Time: " + std::to_string(t) + " seconds").is_object());
    json certificate;
    for (const auto& o : d["objects"])
      if (str(o["image"]).rfind("Certificate", 0) == 0) certificate = o;
    ASSERT_FALSE(certificate.is_null()) << "no certificate on the screen";
    EXPECT_NEAR(num(certificate, "x"), kWidth / 2 - 150, 1) << "the certificate stands left of the middle, unflipped";
    const std::string image = str(certificate["image"]);
    const std::string rank = "Rank" + image.substr(11, image.size() - 15);
    EXPECT_EQ(saved(d, rank), 1) << "the rank of the certificate is earned";
    ASSERT_EQ(d["alerts"].size(), 1u);
    EXPECT_EQ(d["alerts"][0]["title"], "Woot!");

    game.run("alert Dismiss\nwait 200");
    tap("Menu");
    game.run("wait 200");
    d = dump();
    EXPECT_EQ(d["scene"], "menu");
    EXPECT_EQ(saved(d, "PlayerCurrency"), 440) << "the coins are paid once";
  }

  // An Endurance lap goes round: Question1 again, counted as the 45th question, with the clock running and the
  // lives as they were. The player then lets the lives run out there with no video to take, and the run ends on
  // the game complete screen scored by its questions: no rank, no mode opened, 10 coins a question.
  void secondLapUntilTheLivesRunOut() {
    if (stopped_) return;
    json d = dump();
    ASSERT_EQ(d["scene"], "Question1");
    EXPECT_EQ(d["numberOfQuestions"], 45) << "the second lap's Question1 counts the Question45 before it";
    EXPECT_EQ(d["currentQuestion"], 1);
    EXPECT_EQ(d["lives"], 10);
    EXPECT_TRUE(d["hud"]["visible"].get<bool>());
    EXPECT_TRUE(d["alerts"].empty()) << "no Woot! in the middle of an Endurance run";
    const int lapTime = d["time"];
    EXPECT_GT(lapTime, 30);
    game.run("wait 1100");
    EXPECT_GT(dump()["time"].get<int>(), lapTime) << "the clock runs on into the second lap";

    game.run("ads unavailable");
    for (int lives = 9; lives >= 0 && scene() == "Question1"; --lives) {
      tapAt(240, 200);  // the summer picture: the miss catcher
      game.run("wait 100");
      if (lives > 0) {
        EXPECT_EQ(dump()["lives"], lives);
      }
    }
    d = dump();
    ASSERT_EQ(d["scene"], "gamecomplete") << "the lives ran out with no video: the run is over";
    EXPECT_FALSE(d["continueOffer"].get<bool>());
    EXPECT_FALSE(d["hud"]["visible"].get<bool>());
    EXPECT_TRUE(d["alerts"].empty());
    EXPECT_EQ(d["time"], 0) << "the run is reset as soon as the screen is up";
    EXPECT_TRUE(objectShowing(d, " Game Complete").is_object());
    EXPECT_TRUE(objectShowing(d, "Score: 45 questions").is_object());
    EXPECT_TRUE(objectShowing(d, "CertificateEndurance.png").is_object());
    EXPECT_EQ(saved(d, "BestScoreEndurance"), 45);
    EXPECT_EQ(saved(d, "PlayerCurrency"), 450) << "10 coins for each of the 45 questions counted";
    for (const char* key : {"BestTime40", "BestTimeMirror40", "BestTimeSuddenDeath40"})
      EXPECT_EQ(saved(d, key), 0) << "an Endurance run keeps no best time";
    for (const char* rank : {"RankS", "RankA", "RankB", "RankC", "RankD", "RankZ"})
      EXPECT_EQ(saved(d, rank), 0) << "an Endurance run earns no rank";
    for (const char* key : kModeKeys) EXPECT_EQ(saved(d, key), 1) << key;

    tap("Menu");
    game.run("wait 200");
    d = dump();
    EXPECT_EQ(d["scene"], "menu");
    EXPECT_EQ(saved(d, "PlayerCurrency"), 450) << "the coins are paid once";
  }

  SaveFolder folder_;
  Harness game;
};

TEST_P(FullRun, FromTheSoundPromptToTheGameCompleteScreenKeepingEveryLife) {
  ASSERT_NO_FATAL_FAILURE(soundPromptMenuAndMode());

  play(1, &FullRun::makeItSnow);
  play(2, &FullRun::turnOffTheLights);
  play(3, &FullRun::snowballsAgainstThePresent);
  play(4, &FullRun::theToyWithThePriceTag);
  play(5, &FullRun::christmasDay);
  play(6, &FullRun::launchTheSleigh);
  play(7, &FullRun::stuffTheStocking);
  play(8, &FullRun::makeASnowAngel);
  play(9, &FullRun::stopTheStarsFlashing);
  play(10, &FullRun::findTheNorthPole);
  holdTheDeviceNormallyAgain();

  play(11, &FullRun::scratchTheGiftCard);
  play(12, &FullRun::catchTheIcicles);
  play(13, &FullRun::hangTheWreath);
  play(14, &FullRun::theElvesInOrder);
  play(15, &FullRun::presentsInTheChimney);
  play(16, &FullRun::hotChocolate);
  play(17, &FullRun::poinsettiaPoints);
  play(18, &FullRun::leftOrRightMittens);
  play(19, &FullRun::letterCookies);
  play(20, &FullRun::bakingAt425);

  play(21, &FullRun::orderOfTheLights);
  play(22, &FullRun::snowmanFromRightToLeft);
  play(23, &FullRun::santaDownTheChimney);
  play(24, &FullRun::snowstormIn15Seconds);
  play(25, &FullRun::bellsByThePriceOfTheGift);
  play(26, &FullRun::candyCanesUnderTheHats);
  play(27, &FullRun::reindeerInAlphabeticalOrder);
  play(28, &FullRun::stringsForTheOrnaments);
  play(29, &FullRun::theFourthStar);
  play(30, &FullRun::whatChangedOnTheCard);

  play(31, &FullRun::theOddHolly);
  play(32, &FullRun::growNameAndDressTheTree);
  play(33, &FullRun::crackerArithmetic, 5000);
  play(34, &FullRun::snowflakesRemembered);
  play(35, &FullRun::theElfInTheWindows);
  play(36, &FullRun::stockingsOverTheFire);
  play(37, &FullRun::snowOnTheTree);
  play(38, &FullRun::theRealSanta);
  play(39, &FullRun::skatingInTurns);
  play(40, &FullRun::snowballsAgainstTheSnowglobe);

  play(41, &FullRun::nestedCandles);
  play(42, &FullRun::eggInTheCarton);
  play(43, &FullRun::theRightGift);
  play(44, &FullRun::lightsOfTheLogCabin);
  play(45, &FullRun::feedingRudolph);

  if (endurance())
    secondLapUntilTheLivesRunOut();
  else
    gameCompleteAndBackToTheMenu();
  EXPECT_EQ(seen.treeLights, (std::vector<std::string>{"orange", "green", "red", "blue"}))
      << "the lit tree's lights, read from top to bottom";
  EXPECT_EQ(seen.price, "42.13");
  EXPECT_EQ(seen.snowflakeTaps, 14);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryMode, FullRun, testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name) + "Run"; });

}  // namespace
