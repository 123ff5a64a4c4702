// The facilities the engine draws itself: alert boxes, the scrolling view and the video view.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "eng.h"
#include "support/harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A scene that is one touchable sheet over the whole visible screen: any touch that gets through lands on it.
std::vector<Phase> gSceneTouches;

// The scene is built by the factory registered under its name, so a test holds no pointer to it.
// Its touch phases go to gSceneTouches instead, where an empty list means that no touch got
// through.
class SheetScene : public Scene {
 public:
  SheetScene() {
    // Rectangles are placed by their centre, so this one spans x from -760 to 1240 and y from -840
    // to 1160. Its width of 2000 is also how the tests below recognise the sheet in a dump.
    Rect* sheet = newRect(view, 240, 160, 2000, 2000);
    sheet->setTouchHandler([](const Touch& t) {
      gSceneTouches.push_back(t.phase);
      return true;
    });
  }
};

void sheetStartup() {
  // The list is global and outlives a Harness, so it is emptied at each start. Otherwise touches
  // from an earlier test or loop pass would be counted again.
  gSceneTouches.clear();
  // One test process starts the engine many times, so the name is registered only if it is not
  // there yet.
  if (!hasScene("Sheet")) registerScene("Sheet", [] { return std::make_unique<SheetScene>(); });
  stage().insert(&sceneManagerView());
  gotoScene("Sheet");
  // These steps run before the test body gets control, so that the scene is up by the first touch
  // or dump.
  for (int i = 0; i < 4; ++i) step();
}

// Where the dump shows the text with this label (a button's label sits on the button's middle).
std::pair<float, float> whereIs(Harness& h, const std::string& text) {
  // The dump lists objects from bottom to top and the first match wins, so if two boxes share a
  // label this gives the lower one.
  const auto d = h.dump();
  for (const auto& o : d["objects"]) {
    if (o["kind"] == "text" && o["text"] == text) return {o["x"].get<float>(), o["y"].get<float>()};
  }
  // ADD_FAILURE marks the test as failed but lets it run on, so a point must still be returned. At
  // x = -1000 it lies outside even the sheet, whose left edge is at -760.
  ADD_FAILURE() << "no text '" << text << "' on screen";
  return {-1000, -1000};
}

// Builds one script command, for example "tap 240.000000 160.000000". It adds no line feed, so
// callers that chain commands put "\n" between them.
std::string at(const char* command, std::pair<float, float> p) {
  return std::string(command) + " " + std::to_string(p.first) + " " + std::to_string(p.second);
}

}  // namespace

// ---- Alert boxes ----

TEST(Alert, ShowsItsTextsAboveEverythingAndIsListed) {
  Harness h({}, sheetStartup);
  ui::showAlert("Locked", "Complete Normal to unlock Mirror.", {"Dismiss"});
  const auto open = ui::openAlerts();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].title, "Locked");
  EXPECT_EQ(open[0].message, "Complete Normal to unlock Mirror.");
  EXPECT_EQ(open[0].buttons, std::vector<std::string>{"Dismiss"});

  const auto d = h.dump();
  EXPECT_EQ(d["alerts"], nlohmann::json::parse(
                             R"([{"title": "Locked", "message": "Complete Normal to unlock Mirror.",
                                  "buttons": ["Dismiss"]}])"));
  // Bottom to top: the scene's sheet first, the box's texts after it.
  const auto& objects = d["objects"];
  // The sheet and the three texts make four objects, so more than four means the box also draws
  // something of its own. The assertion also guards the index 0 used next.
  ASSERT_GT(objects.size(), 4u);
  EXPECT_EQ(objects[0]["w"], 2000);
  std::vector<std::string> texts;
  for (const auto& o : objects) {
    if (o["kind"] == "text") texts.push_back(o["text"]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Locked", "Complete Normal to unlock Mirror.", "Dismiss"}));
}

TEST(Alert, ALongMessageStillFitsOnTheScreen) {
  Harness h({}, sheetStartup);
  // Five characters plus eight sentences of 70 make a message of 565 characters, far longer than
  // the ones in the other tests.
  std::string answer = " Q22:";
  for (int i = 0; i < 8; ++i) answer += " Tap the snowman's hat, then his scarf, then give him the carrot nose.";
  ui::showAlert("Answer", answer, {"Dismiss"});
  const auto d = h.dump();
  const Screen& s = screen();
  for (const auto& o : d["objects"]) {
    if (o["w"] == 2000) continue;  // the scene's sheet
    // A dumped y is the object's middle, so its edges lie half its height away: y = 160 with h =
    // 100 spans 110 to 210.
    EXPECT_GE(o["y"].get<float>() - o["h"].get<float>() / 2, s.minVisibleY) << o;
    EXPECT_LE(o["y"].get<float>() + o["h"].get<float>() / 2, s.maxVisibleY) << o;
  }
  // Fitting is not enough: the button must also be reachable by a real touch, or the player could
  // not close the box.
  h.run(at("tap", whereIs(h, "Dismiss")));
  EXPECT_TRUE(ui::openAlerts().empty());
}

TEST(Alert, SwallowsEveryTouchBeneathIt) {
  HarnessOptions wide;
  // A 16:9 window has another shape than the 3:2 of 480 x 320, so the corner points below are
  // taken from screen() and not written as fixed numbers.
  wide.width = 1920;
  wide.height = 1080;
  Harness h(wide, sheetStartup);
  ui::showAlert("Get Answer?", "Watch a video ad and get the answer to this question?", {"Yes", "No"});
  const Screen& s = screen();
  const std::pair<float, float> points[] = {
      {240, 160}, {s.minVisibleX + 1, s.minVisibleY + 1}, {s.maxVisibleX - 1, s.maxVisibleY - 1}, {240, 20}};
  // No tap here may hit a button. That would close the box, and the touches after it would land on
  // the sheet and fail the check.
  for (auto p : points) h.run(at("tap", p));
  h.run("drag 10 10 400 300 5");
  EXPECT_TRUE(gSceneTouches.empty());
  // The closing tap is the control: the same spot now gives Began and Ended, which shows that the
  // sheet could be touched and that the box was what held the earlier touches back.
  h.run("alert No\ntap 240 160");
  EXPECT_EQ(gSceneTouches, (std::vector<Phase>{Phase::Began, Phase::Ended}));
}

TEST(Alert, AButtonClosesTheBoxThenCallsBackWithItsIndex) {
  struct Case {
    std::vector<std::string> buttons;
    std::string tapped;
    int index;
  };
  const Case cases[] = {
      {{"Dismiss"}, "Dismiss", 0},
      {{"Yes", "No"}, "Yes", 0},
      {{"Yes", "No"}, "No", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tapped);
    Harness h({}, sheetStartup);
    std::vector<int> calls;
    // 99 stands for "never called". The callback overwrites it with the number of boxes open at
    // that moment.
    size_t openDuringCall = 99;
    ui::showAlert("Title", "Message", c.buttons, [&](int i) {
      calls.push_back(i);
      openDuringCall = ui::openAlerts().size();
    });
    h.run(at("tap", whereIs(h, c.tapped)));
    EXPECT_EQ(calls, std::vector<int>{c.index});
    // The box leaves the list before its callback runs, so a callback that looks at the open
    // alerts does not find its own box there.
    EXPECT_EQ(openDuringCall, 0u);
    EXPECT_TRUE(ui::openAlerts().empty());
    // The tap that closes the box must be used up by it, with neither its start nor its end
    // falling through to the scene.
    EXPECT_TRUE(gSceneTouches.empty());
  }
}

TEST(Alert, ButtonsWorkOverAMirroredStage) {
  Harness h({}, [] {
    sheetStartup();
    // Together these two lines map x to 480 - x, so a point at 100 shows at 380. The box must be
    // drawn and touched in the same place even so.
    stage().xScale = -1;
    stage().x = 480;
  });
  int pressed = -1;
  ui::showAlert("Get Answer?", "", {"Yes", "No"}, [&](int i) { pressed = i; });
  h.run(at("tap", whereIs(h, "No")));
  EXPECT_EQ(pressed, 1);
}

TEST(Alert, SlidingOffAButtonBeforeLiftingDoesNotPressIt) {
  Harness h({}, sheetStartup);
  int calls = 0;
  ui::showAlert("Title", "Message", {"Yes", "No"}, [&](int) { ++calls; });
  const auto yes = whereIs(h, "Yes");
  // What counts is where the finger lifts: pressed on "Yes" but released at (240, 40), it calls
  // nothing and the box stays open.
  h.run(at("down", yes) + "\nmove 240 40\nup 240 40");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ui::openAlerts().size(), 1u);
  h.run(at("down", yes) + "\nmove 240 40\n" + at("move", yes) + "\n" + at("up", yes));
  EXPECT_EQ(calls, 1);  // back on the button before lifting: pressed
}

TEST(Alert, StackedBoxesOnlyTheTopOneTakesTouches) {
  Harness h({}, sheetStartup);
  std::vector<std::string> calls;
  ui::showAlert("Get Answer?", "Watch a video ad and get the answer to this question?", {"Yes", "No"},
                [&](int i) { calls.push_back(i == 0 ? "yes" : "no"); });
  // The left end of "Yes", clear of the top box's button.
  const auto yes = std::pair{whereIs(h, "Yes").first - 50, whereIs(h, "Yes").second};
  ui::showAlert("Answer", "Tap the snow.", {"Dismiss"}, [&](int) { calls.push_back("dismiss"); });
  // Open alerts are listed from oldest to newest, so index 1 is the box on top. The assertion
  // stops the test before that index could run past the end.
  ASSERT_EQ(ui::openAlerts().size(), 2u);
  EXPECT_EQ(ui::openAlerts()[1].title, "Answer");

  h.run(at("tap", yes));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(ui::pressAlertButton("Yes"));  // not on the top box
  EXPECT_TRUE(ui::pressAlertButton("Dismiss"));
  h.run(at("tap", yes));
  EXPECT_EQ(calls, (std::vector<std::string>{"dismiss", "yes"}));  // the lower box works once on top
  // Both boxes are closed by now, so there is no button to press and the call reports false.
  EXPECT_FALSE(ui::pressAlertButton("Dismiss"));
}

TEST(Alert, CancelledBoxesCloseWithoutCallingBack) {
  Harness h({}, sheetStartup);
  int calls = 0;
  Handle a = ui::showAlert("A", "", {"OK"}, [&](int) { ++calls; });
  Handle b = ui::showAlert("B", "", {"OK"}, [&](int) { ++calls; });
  EXPECT_TRUE(a.isActive());
  ui::cancelAlert(a);
  EXPECT_FALSE(a.isActive());
  ASSERT_EQ(ui::openAlerts().size(), 1u);
  EXPECT_EQ(ui::openAlerts()[0].title, "B");
  // Cancelling the handle directly bypasses ui::cancelAlert, so the box gets one step to notice
  // before it is checked. The cancelAlert call above is checked with no step between.
  b.cancel();  // through the handle alone
  h.run("frames 1");
  EXPECT_TRUE(ui::openAlerts().empty());
  EXPECT_EQ(h.dump()["objects"].size(), 1u);  // only the scene's sheet is left
  EXPECT_EQ(calls, 0);
}

TEST(Alert, AHandlerThatThrowsLeavesTheGameGoing) {
  Harness h({}, sheetStartup);
  ui::showAlert("Broken", "", {"OK"}, [](int) { throw std::runtime_error("handler fails"); });
  // The press still reports true although the handler threw: the exception stays inside the
  // engine, and the box is closed all the same.
  EXPECT_TRUE(ui::pressAlertButton("OK"));
  EXPECT_TRUE(ui::openAlerts().empty());
  h.run("tap 240 160");
  // One tap gives two phases, Began and Ended, so the scene still receives whole touches after the
  // exception.
  EXPECT_EQ(gSceneTouches.size(), 2u);
}

// ---- The scrolling view ----

namespace {

// A view of 470 x 320 at the top left whose content is one box from y = 0 down to `contentBottom`.
ui::ScrollView* page(float contentBottom, float padding, float viewHeight = 320) {
  auto* v = ui::newScrollView(
      nullptr,
      ui::ScrollViewOptions{.left = 5, .top = 0, .width = 470, .height = viewHeight, .bottomPadding = padding});
  newRect(v->content(), 235, contentBottom / 2, 460, contentBottom);
  return v;
}

}  // namespace

TEST(ScrollView, ScrollsAsFarAsTheContentAndItsPadding) {
  struct Case {
    float contentBottom, padding, viewHeight, maxScroll;
  };
  const Case cases[] = {
      {1000, 50, 320, 730},  {1000, 0, 320, 680}, {200, 50, 320, 0},  // shorter than the view: no scrolling
      {300, 50, 320, 30},                                             // the padding alone makes it scroll
      {2000, 50, 960, 1090},
  };
  for (const Case& c : cases) {
    Harness h;
    auto* v = page(c.contentBottom, c.padding, c.viewHeight);
    EXPECT_FLOAT_EQ(v->maxScrollY(), c.maxScroll) << c.contentBottom << " " << c.padding;
    v->scrollTo(-40);
    EXPECT_FLOAT_EQ(v->scrollY(), 0);
    v->scrollTo(1e6f);
    EXPECT_FLOAT_EQ(v->scrollY(), c.maxScroll);
  }
}

TEST(ScrollView, ContentMovesWithTheFingerAndCoastsToAStop) {
  Harness h;
  auto* v = page(1000, 50);
  h.run("drag 240 250 240 150 10");
  // The finger rose by 100 and the page follows by exactly 100, so the slop a drag must first
  // overcome is not lost from the distance. The content's own y is the negative of the scroll.
  EXPECT_FLOAT_EQ(v->scrollY(), 100);
  EXPECT_FLOAT_EQ(v->content()->y, -100);
  h.run("frames 5");
  const float coasting = v->scrollY();
  EXPECT_GT(coasting, 100);  // momentum carries it on
  h.run("frames 300");
  const float stopped = v->scrollY();
  EXPECT_GT(stopped, coasting);
  EXPECT_LT(stopped, 400);  // a little momentum, not a fling to the end
  // Another second without change shows that the page has really come to rest and is not just
  // creeping.
  h.run("frames 60");
  EXPECT_FLOAT_EQ(v->scrollY(), stopped);

  h.run("drag 240 100 240 300 4\nframes 300");  // pulled back down past the top: held at the top
  EXPECT_FLOAT_EQ(v->scrollY(), 0);
}

TEST(ScrollView, AFingerHeldStillBeforeLiftingDoesNotFling) {
  Harness h;
  auto* v = page(1000, 50);
  // The page jumps 100 in one move, then the finger rests for 20 steps, a third of a second. By
  // the time it lifts, that speed must be forgotten; the tolerance of 1 leaves room for a tiny
  // remainder.
  h.run("down 240 250\nframes 1\nmove 240 150\nframes 20\nup 240 150\nframes 120");
  EXPECT_NEAR(v->scrollY(), 100, 1);
}

// The mouse wheel (or a touchpad's two-finger scroll) moves the page under the pointer at once, within its ends;
// not when the pointer is beside it, an alert lies over it, or a finger holds it.
TEST(ScrollView, TheWheelOverThePageScrollsIt) {
  Harness h;
  // The height of 300 leaves a strip below the page, so y = 310 misses it. The view spans x from 5
  // to 475, so 478 misses it at the side.
  auto* v = page(1000, 50, 300);
  injectWheel(240, 160, 120);
  EXPECT_FLOAT_EQ(v->scrollY(), 120);
  injectWheel(240, 160, -40);
  EXPECT_FLOAT_EQ(v->scrollY(), 80);
  injectWheel(240, 160, 1e5f);
  EXPECT_FLOAT_EQ(v->scrollY(), v->maxScrollY());
  injectWheel(240, 160, -1e5f);
  EXPECT_FLOAT_EQ(v->scrollY(), 0);

  // These use a positive amount on purpose: at the top a negative one would be held at 0 anyway
  // and prove nothing.
  injectWheel(240, 310, 100);  // below the page
  injectWheel(478, 160, 100);  // beside it
  EXPECT_FLOAT_EQ(v->scrollY(), 0);

  h.run("down 240 250\nframes 1");
  injectWheel(240, 160, 100);  // the finger keeps it where it is
  h.run("up 240 250");
  EXPECT_FLOAT_EQ(v->scrollY(), 0);

  const Handle alert = ui::showAlert("Over it", "", {"OK"});
  injectWheel(240, 160, 100);
  EXPECT_FLOAT_EQ(v->scrollY(), 0);
  ui::cancelAlert(alert);
  // The same wheel turn works once the alert is gone, so it was the alert that blocked it.
  injectWheel(240, 160, 100);
  EXPECT_FLOAT_EQ(v->scrollY(), 100);
}

TEST(ScrollView, SidewaysSwipesAndTapsDoNotScroll) {
  const char* scripts[] = {
      "drag 60 160 420 160 10",  // sideways
      "drag 60 160 420 166 10",  // sideways with a little wobble
      "tap 240 160",
      "drag 240 160 240 154 3",  // less than the slop
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Harness h;
    auto* v = page(1000, 50);
    h.run(script);
    // Extra steps after the script would bring out any momentum that a rejected swipe had wrongly
    // left behind.
    h.run("frames 60");
    EXPECT_FLOAT_EQ(v->scrollY(), 0);
    EXPECT_FLOAT_EQ(v->content()->x, 0);
  }
}

TEST(ScrollView, ContentWithHandlersGetsItsTaps) {
  Harness h;
  auto* v = page(1000, 50);
  int taps = 0;
  Rect* button = newRect(v->content(), 100, 600, 80, 40);
  button->setTouchHandler([&](const Touch& t) {
    // Only Began is counted, so one tap adds one although the handler is called for its end as
    // well.
    if (t.phase == Phase::Began) ++taps;
    return true;
  });
  // The drag runs at x = 240, clear of the button, which covers 60 to 140 in the content, so it
  // cannot count as a tap. It leaves the button's middle at 600 - 200 = 400, still below the view;
  // coasting brings it higher.
  h.run("drag 240 300 240 100 10");
  EXPECT_FLOAT_EQ(v->scrollY(), 200);
  h.run("frames 300");
  const float s = v->scrollY();
  const Bounds b = button->contentBounds();
  EXPECT_FLOAT_EQ(b.centerY(), 600 - s);  // the content moved up by the scroll
  h.run("tap " + std::to_string(b.centerX()) + " " + std::to_string(b.centerY()));
  EXPECT_EQ(taps, 1);
  EXPECT_FLOAT_EQ(v->scrollY(), s);
}

TEST(ScrollView, VerticalScrollingCanBeTurnedOff) {
  Harness h;
  auto* v = ui::newScrollView(nullptr, ui::ScrollViewOptions{.verticalScrollDisabled = true});
  newRect(v->content(), 240, 500, 100, 1000);
  // An upward drag of 200 over tall content scrolls the page in the test above, so staying at 0
  // here is due to the option.
  h.run("drag 240 250 240 50 10");
  EXPECT_FLOAT_EQ(v->scrollY(), 0);
}

// ---- The video view ----

namespace {

// An asset folder holding one clip of 5 frames at 10 per second (half a second), and a broken one.
struct ClipFolder {
  fs::path root = fs::temp_directory_path() / ("zorbic-clips-" + std::to_string(::getpid()));
  ClipFolder() {
    fs::create_directories(root / "clips" / "Tiny");
    std::ofstream(root / "clips" / "Tiny" / "clip.json") << R"({"fps": 10, "frames": 5, "width": 20, "height": 30})";
    fs::create_directories(root / "clips" / "Broken");
    std::ofstream(root / "clips" / "Broken" / "clip.json") << R"({"fps": 10, "frames")";
    fs::create_directories(root / "clips" / "Empty");
    std::ofstream(root / "clips" / "Empty" / "clip.json") << R"({"fps": 10, "frames": 0})";
    fs::create_directories(root / "clips" / "Jpeg");
    std::ofstream(root / "clips" / "Jpeg" / "clip.json") << R"({"fps": 10, "frames": 5, "format": "jpg"})";
    fs::create_directories(root / "clips" / "Webp");
    std::ofstream(root / "clips" / "Webp" / "clip.json") << R"({"fps": 10, "frames": 5, "format": "webp"})";
    fs::create_directories(root / "clips" / "Gif");
    std::ofstream(root / "clips" / "Gif" / "clip.json") << R"({"fps": 10, "frames": 5, "format": "gif"})";
    // Video files instead of frames: one plain name, and names reaching out of the clip's folder.
    for (const auto& [name, json] : std::vector<std::pair<std::string, std::string>>{
             {"Video", R"({"fps": 10, "frames": 5, "video": "clip.webm"})"},
             {"VideoUp", R"({"fps": 10, "frames": 5, "video": "../Tiny/clip.webm"})"},
             {"VideoEmpty", R"({"fps": 10, "frames": 5, "video": ""})"},
             {"VideoNumber", R"({"fps": 10, "frames": 5, "video": 3})"}}) {
      fs::create_directories(root / "clips" / name);
      std::ofstream(root / "clips" / name / "clip.json") << json;
    }
  }
  ~ClipFolder() { fs::remove_all(root); }
  HarnessOptions options() const {
    HarnessOptions o;
    o.assetDir = root.string();
    return o;
  }
};

}  // namespace

TEST(VideoView, LoadsOnlyAWholeClip) {
  ClipFolder clips;
  Harness h(clips.options());
  auto* v = ui::newVideoView(&overlay(), 100, 160, 146, 260);
  EXPECT_FALSE(v->load("Missing"));
  EXPECT_FALSE(v->load("Broken"));
  EXPECT_FALSE(v->load("Empty"));
  EXPECT_FALSE(v->load("Gif")) << "a frame format the view cannot draw";
  for (const char* bad : {"VideoUp", "VideoEmpty", "VideoNumber"}) EXPECT_FALSE(v->load(bad)) << bad;
  EXPECT_EQ(v->currentFrame(), 0);
  EXPECT_EQ(v->frameFile(), "");
  ASSERT_TRUE(v->load("Jpeg"));
  EXPECT_EQ(v->frameFile(), "clips/Jpeg/frame_0001.jpg");
  ASSERT_TRUE(v->load("Webp"));
  EXPECT_EQ(v->frameFile(), "clips/Webp/frame_0001.webp");
  // A video clip is drawn from its file at the view's own time, which runs and ends as a clip of frames does.
  ASSERT_TRUE(v->load("Video"));
  EXPECT_EQ(v->drawnFile(), "clips/Video/clip.webm");
  EXPECT_FLOAT_EQ(v->duration(), 0.5f);
  int ended = 0;
  v->onEnded = [&] { ++ended; };
  v->seek(0.2f);
  v->play();
  EXPECT_TRUE(v->drawnRunning());
  v->advance(0.1f);
  EXPECT_FLOAT_EQ(v->drawnSeconds(), 0.3f);
  v->advance(0.5f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(v->drawnRunning());
  EXPECT_FLOAT_EQ(v->drawnSeconds(), 0.5f);
  v->onEnded = nullptr;
  ASSERT_TRUE(v->load("Tiny"));
  EXPECT_FLOAT_EQ(v->duration(), 0.5f);
  EXPECT_EQ(v->frameFile(), "clips/Tiny/frame_0001.png");
  EXPECT_EQ(v->drawnFile(), "clips/Tiny/frame_0001.png") << "a clip of frames after a video one";
  const auto objects = h.dump()["objects"];
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]["kind"], "video");
  EXPECT_EQ(objects[0]["w"], 146);
}

TEST(VideoView, AClipChangedBetweenTwoStartsOfTheEngineIsReadAnew) {
  ClipFolder clips;
  {
    Harness h(clips.options());
    auto* v = ui::newVideoView(nullptr, 0, 0, 20, 30);
    ASSERT_TRUE(v->load("Tiny"));
    EXPECT_FLOAT_EQ(v->duration(), 0.5f);
    // The file is rewritten while the first engine still runs. The second must see 20 frames at 10
    // per second, which is 2 seconds, and not the 0.5 read before.
    std::ofstream(clips.root / "clips" / "Tiny" / "clip.json") << R"({"fps": 10, "frames": 20, "format": "jpg"})";
    std::ofstream(clips.root / "clips" / "Broken" / "clip.json") << R"({"fps": 5, "frames": 5})";
  }
  Harness h(clips.options());
  auto* v = ui::newVideoView(nullptr, 0, 0, 20, 30);
  ASSERT_TRUE(v->load("Tiny"));
  EXPECT_FLOAT_EQ(v->duration(), 2.0f);
  EXPECT_EQ(v->frameFile(), "clips/Tiny/frame_0001.jpg");
  ASSERT_TRUE(v->load("Broken")) << "mended since the last start";
  EXPECT_FLOAT_EQ(v->duration(), 1.0f);
}

TEST(VideoView, SeekPicksTheFrameOfThatMoment) {
  struct Case {
    float seconds, position;
    int frame;
  };
  // The frame is the whole part of seconds times 10, plus 1, up to 5: 0.25 gives 2 + 1 = 3, and
  // 0.5 would give 6 but stays at 5. Times outside the clip are first held to 0 and 0.5.
  const Case cases[] = {{0, 0, 1}, {0.25f, 0.25f, 3}, {0.49f, 0.49f, 5}, {0.5f, 0.5f, 5}, {9, 0.5f, 5}, {-1, 0, 1}};
  ClipFolder clips;
  Harness h(clips.options());
  auto* v = ui::newVideoView(nullptr, 0, 0, 20, 30);
  ASSERT_TRUE(v->load("Tiny"));
  for (const Case& c : cases) {
    v->seek(c.seconds);
    EXPECT_FLOAT_EQ(v->position(), c.position) << c.seconds;
    EXPECT_EQ(v->currentFrame(), c.frame) << c.seconds;
  }
  // A time on the border between two frames belongs to the later one: 0.2 x 10 = 2, so frame 3.
  v->seek(0.2f);
  EXPECT_EQ(v->frameFile(), "clips/Tiny/frame_0003.png");
}

TEST(VideoView, PlaysToItsEndOnceAndStopsOnTheLastFrame) {
  ClipFolder clips;
  Harness h(clips.options());
  auto* v = ui::newVideoView(nullptr, 0, 0, 20, 30);
  ASSERT_TRUE(v->load("Tiny"));
  int ended = 0;
  v->onEnded = [&] { ++ended; };
  v->seek(0.2f);  // from a given time: 0.3 s, 18 steps, are left
  v->play();
  // Stopping one step short pins the end to the exact step: still playing after 17, ended on the
  // 18th.
  h.run("frames 17");
  EXPECT_TRUE(v->isPlaying());
  EXPECT_EQ(ended, 0);
  h.run("frames 1");
  EXPECT_FALSE(v->isPlaying());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(v->currentFrame(), 5);
  v->play();  // at the end already: stays put
  h.run("frames 60");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(v->currentFrame(), 5);

  v->seek(0);
  v->play();
  // 500 ms are 30 steps of 1/60 s, exactly the length of the clip, so the second run ends on the
  // last of them. Seeking back is what lets onEnded fire again.
  h.run("wait 500");
  EXPECT_EQ(ended, 2);
}

TEST(VideoView, PauseHoldsTheFrame) {
  ClipFolder clips;
  Harness h(clips.options());
  auto* v = ui::newVideoView(nullptr, 0, 0, 20, 30);
  ASSERT_TRUE(v->load("Tiny"));
  v->play();
  h.run("frames 12");  // 0.2 s
  v->pause();
  h.run("frames 60");
  // The position is built up from 12 steps, so it is compared with a small tolerance instead of
  // exactly.
  EXPECT_NEAR(v->position(), 0.2f, 1e-4);
  EXPECT_EQ(v->currentFrame(), 3);
}

TEST(VideoView, ARemovedViewNeverCallsBack) {
  ClipFolder clips;
  Harness h(clips.options());
  auto* v = ui::newVideoView(&overlay(), 0, 0, 20, 30);
  ASSERT_TRUE(v->load("Tiny"));
  int ended = 0;
  v->onEnded = [&] { ++ended; };
  v->play();
  // Ten steps are a sixth of a second, so the view is removed in mid-play. The 60 steps that
  // follow go well past the moment when the clip would have ended.
  h.run("frames 10");
  v->removeSelf();
  h.run("frames 60");
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(h.dump()["objects"].empty());
}

// ---- Objects anchored to the visible edges ----

// Placed at once and again whenever a new layout moves the edges: the listeners first (so a placement can read
// what they set), then the objects; a layout with the same edges moves nothing, and a removed object is let go.
TEST(ScreenAnchors, FollowTheEdgesOfEveryNewLayoutAndLetGoOfRemovedObjects) {
  Harness h({}, sheetStartup);  // 1440 x 960: the content area alone is visible
  std::vector<std::string> told;
  float rightEdge = screen().maxVisibleX;
  ui::onScreenChange([&] {
    told.push_back("listener");
    rightEdge = screen().maxVisibleX;
  });
  Rect* corner = newRect(&stage(), 0, 0, 20, 20);
  ui::anchorToScreen(corner, [&](DisplayObject& o) {
    told.push_back("corner");
    o.x = rightEdge - 10;
    o.y = screen().minVisibleY + 10;
  });
  Rect* gone = newRect(&stage(), 0, 0, 20, 20);
  ui::anchorToScreen(gone, [&](DisplayObject&) { told.push_back("gone"); });
  Rect* veil = newRect(&stage(), 0, 0, 1, 1);
  ui::fillScreen(veil, 10);
  EXPECT_EQ(told, (std::vector<std::string>{"corner", "gone"}));
  EXPECT_FLOAT_EQ(corner->x, 470);
  EXPECT_FLOAT_EQ(veil->width(), 500);

  told.clear();
  gone->removeSelf();
  h.run("frames 1");
  ui::layOutScreen(960, 640);  // the same 3:2: the same edges
  EXPECT_TRUE(told.empty());

  ui::layOutScreen(1920, 960);  // 2:1: bands of 80 units either side
  EXPECT_EQ(told, (std::vector<std::string>{"listener", "corner"}));
  EXPECT_FLOAT_EQ(corner->x, 550);
  EXPECT_FLOAT_EQ(corner->y, 10);
  EXPECT_FLOAT_EQ(veil->x, 240);
  EXPECT_FLOAT_EQ(veil->width(), 660);
  EXPECT_FLOAT_EQ(veil->height(), 340);

  ui::layOutScreen(960, 960);  // square: bands above and below instead
  EXPECT_FLOAT_EQ(corner->x, 470);
  EXPECT_FLOAT_EQ(corner->y, -70);
  EXPECT_FLOAT_EQ(veil->height(), 500);
}

// A placement that throws stops only itself: the others are placed, and the game goes on.
TEST(ScreenAnchors, APlacementThatThrowsStopsOnlyItself) {
  Harness h({}, sheetStartup);
  bool armed = false;
  ui::anchorToScreen(newRect(&stage(), 0, 0, 5, 5), [&](DisplayObject&) {
    if (armed) throw std::runtime_error("broken placement");
  });
  Rect* after = newRect(&stage(), 0, 0, 5, 5);
  ui::anchorToScreen(after, [](DisplayObject& o) { o.x = screen().maxVisibleX; });
  armed = true;
  ui::layOutScreen(1920, 960);
  EXPECT_FLOAT_EQ(after->x, 560);
}
