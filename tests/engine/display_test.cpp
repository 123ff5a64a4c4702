// The scene graph: bounds and transforms, anchors, ownership and weak references, stacking, fill colours, texts,
// the letterbox and the density pick, and what a drawn frame looks like.

#include <SDL.h>

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display/fonts.h"
#include "eng.h"
#include "internal.h"
#include "support/tempfolder.h"

namespace eng {
namespace {

// Every test here works on shared engine state: one stage, one overlay, one focus, one default
// fill colour. That state is reset before and after each test, so a mirrored stage or a leftover
// object cannot leak into the next one. Tests that loop over a table of cases also reset between
// rows, because this fixture only brackets the test as a whole.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { detail::resetForTests(); }
  void TearDown() override { detail::resetForTests(); }
};

// Compares the four edges with a tolerance of a hundredth of a content unit, which absorbs the
// rounding that sines, cosines and chained float transforms leave behind. A failure is reported at
// these lines for every caller, so the text in what is needed to tell which case failed.
void expectBounds(const Bounds& b, float xMin, float yMin, float xMax, float yMax, const std::string& what) {
  constexpr float kEps = 0.01f;
  EXPECT_NEAR(b.xMin, xMin, kEps) << what;
  EXPECT_NEAR(b.yMin, yMin, kEps) << what;
  EXPECT_NEAR(b.xMax, xMax, kEps) << what;
  EXPECT_NEAR(b.yMax, yMax, kEps) << what;
}

// ---- Bounds and transforms ----

TEST_F(DisplayTest, ContentBoundsFollowEveryTransformOfTheChain) {
  // The objects of a case are made by a function rather than stored in the table, because the loop
  // resets the engine before each row. Anything built earlier would be gone by then, and a stage
  // mirrored for one row would distort the others.
  struct Case {
    const char* what;
    std::function<DisplayObject*()> build;
    Bounds expected;
  };
  const float h45 = 30 * std::sqrt(0.5f);  // half of a 40 x 20 box's extent at 45 degrees: (20 + 10) cos 45
  const Case cases[] = {
      {"plain rectangle", [] { return newRect(nullptr, 240, 160, 40, 20); }, {220, 150, 260, 170}},
      {"rotated a quarter turn",
       [] {
         // A quarter turn about the centre swaps the extents: 40 x 20 becomes 20 x 40 around (240,
         // 160), giving 230..250 across and 140..180 down.
         Rect* r = newRect(nullptr, 240, 160, 40, 20);
         r->rotation = 90;
         return r;
       },
       {230, 140, 250, 180}},
      {"rotated 45 degrees",
       [] {
         Rect* r = newRect(nullptr, 240, 160, 40, 20);
         r->rotation = 45;
         return r;
       },
       {240 - h45, 160 - h45, 240 + h45, 160 + h45}},
      {"in a scaled group",
       [] {
         // The group's scale acts on the child's position as well as its size. The centre (10, 5)
         // lands at (100 + 20, 50 + 10) = (120, 60) and the box grows to 40 x 20, hence 100..140
         // by 50..70.
         Group* g = newGroup();
         g->x = 100;
         g->y = 50;
         g->xScale = g->yScale = 2;
         return newRect(g, 10, 5, 20, 10);
       },
       {100, 50, 140, 70}},
      {"in a group turned clockwise",
       [] {
         Group* g = newGroup();
         g->x = g->y = 100;
         g->rotation = 90;
         return newRect(g, 10, 0, 20, 10);  // (10, 0) turns to (0, 10)
       },
       {95, 100, 105, 120}},
      {"flipped about a left anchor",
       [] {
         // With the anchor at the left edge the box runs from 0 to 40 in local space. The negative
         // scale turns that into -40..0, so the rectangle lies left of x = 100. The bounds must
         // come out with xMin below xMax even though the flip swaps the two corners.
         Rect* r = newRect(nullptr, 100, 160, 40, 20);
         r->anchorX = 0;
         r->xScale = -1;
         return r;
       },
       {60, 150, 100, 170}},
      {"on the mirrored stage",
       [] {
         // A stage scaled by -1 and moved to 480 maps x to 480 - x, so the rectangle's 80..120
         // becomes 360..400 while y stays as it was.
         stage().xScale = -1;
         stage().x = 480;
         return newRect(nullptr, 100, 160, 40, 20);
       },
       {360, 150, 400, 170}},
      {"rotated group on the mirrored stage",
       [] {
         stage().xScale = -1;
         stage().x = 480;
         Group* g = newGroup();
         g->x = 100;
         g->y = 100;
         g->rotation = 90;
         return newRect(g, 10, 0, 20, 10);  // (100, 110) 10 x 20 in the stage, then mirrored
       },
       {375, 100, 385, 120}},
      {"group of two children",
       [] {
         // The union of both children moved by the group's 50: across, -5..5 and 90..110 give
         // 45..160; down, -5..5 and 30..50 give -5..50. The gap between the children counts as
         // part of the box.
         Group* g = newGroup();
         g->x = 50;
         newRect(g, 0, 0, 10, 10);
         newRect(g, 100, 40, 20, 20);
         return g;
       },
       {45, -5, 160, 50}},
  };
  for (const Case& c : cases) {
    // Needed before every row: two of the cases leave the stage mirrored, and the rows after them
    // expect it upright again.
    detail::resetForTests();
    DisplayObject* o = c.build();
    expectBounds(o->contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax, c.expected.yMax, c.what);
  }
}

// An anchor is the fraction of the box that lies before the object's position, so xMin = x -
// anchorX * width. For anchor (0, 1) and a 40 x 20 box at (100, 100) that gives 100..140 across
// and 80..100 down.
TEST_F(DisplayTest, AnchorsPlaceThePositionOnTheBox) {
  struct Case {
    float anchorX, anchorY;
    Bounds expected;
  };
  const Case cases[] = {
      {0.5f, 0.5f, {80, 90, 120, 110}},
      {0, 0, {100, 100, 140, 120}},
      {1, 1, {60, 80, 100, 100}},
      {0, 1, {100, 80, 140, 100}},
  };
  for (const Case& c : cases) {
    detail::resetForTests();
    Rect* r = newRect(nullptr, 100, 100, 40, 20);
    r->anchorX = c.anchorX;
    r->anchorY = c.anchorY;
    expectBounds(r->contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax, c.expected.yMax,
                 "anchor " + std::to_string(c.anchorX) + "," + std::to_string(c.anchorY));
  }
}

// Pins the order of the transforms: scale first, then rotation. Turning before stretching would
// give a 40 x 40 box at 60..100 by 100..140 instead of the 20 x 80 one expected here.
TEST_F(DisplayTest, AScaledObjectTurnsAboutItsAnchor) {
  Rect* r = newRect(nullptr, 100, 100, 40, 20);
  r->anchorX = r->anchorY = 0;
  r->xScale = 2;
  r->rotation = 90;  // stretched to 80 x 20, then turned: it hangs 80 down and 20 left of (100, 100)
  expectBounds(r->contentBounds(), 80, 100, 100, 180, "scaled and turned about its corner");
}

// The chain combines a scale, a turn, a move and a mirror, so an inverse that undoes them in the
// wrong order does not bring the point back to (10, 5). Both pairs of conversions are fed their
// own forward results.
TEST_F(DisplayTest, LocalAndContentCoordinatesConvertBothWaysOnTheMirroredStage) {
  stage().xScale = -1;
  stage().x = 480;
  Group* g = newGroup();
  g->x = 100;
  g->y = 50;
  g->rotation = 90;
  g->xScale = 2;
  Point content = g->localToContent({10, 5});
  // (10, 5) scaled to (20, 5), turned to (-5, 20), moved to (95, 70) in the stage, mirrored to x = 385.
  EXPECT_NEAR(content.x, 385, 1e-3);
  EXPECT_NEAR(content.y, 70, 1e-3);
  // Stage coordinates stop short of the stage's own transform. The point is at 95 here and at 480
  // - 95 = 385 in content coordinates, so mixing up the two spaces shows as soon as the stage is
  // mirrored.
  Point inStage = g->localToStage({10, 5});
  EXPECT_NEAR(inStage.x, 95, 1e-3);
  EXPECT_NEAR(inStage.y, 70, 1e-3);
  Point back = g->contentToLocal(content);
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 5, 1e-3);
  back = g->stageToLocal(inStage);
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 5, 1e-3);
}

// An empty group must report a size of zero. Once filled, its size ignores its own position and
// scale: with the scale of 3 applied the width would read 195 instead of 65. A child's rotation
// does count, although for the square one here a quarter turn leaves the box unchanged.
TEST_F(DisplayTest, AGroupsSizeIsItsChildrensBoxInItsOwnSpace) {
  Group* g = newGroup();
  EXPECT_EQ(g->width(), 0);
  EXPECT_EQ(g->height(), 0);
  g->xScale = 3;  // the group's own scale is not part of its size
  g->x = 200;
  newRect(g, 0, 0, 20, 10);
  Rect* far = newRect(g, 50, 30, 10, 10);
  far->rotation = 90;
  EXPECT_FLOAT_EQ(g->width(), 65);   // from -10 to 55
  EXPECT_FLOAT_EQ(g->height(), 40);  // from -5 to 35
}

// ---- Ownership, weak references and stacking ----

struct Tracer {
  // Attached to an object through ext, this reports the moment the object is really destroyed, as
  // opposed to merely removed. A default-made Tracer has no flag to set, hence the null check. The
  // flag it points to must outlive the object that carries it.
  bool* destroyed = nullptr;
  ~Tracer() {
    if (destroyed != nullptr) *destroyed = true;
  }
};

// Removal has two stages. removeSelf takes the object out of its group and empties its weak
// references at once, while the memory stays valid so that code still holding a raw pointer in the
// same step can finish. flushRemoved then destroys it. The test calls the flush directly instead
// of running a step.
TEST_F(DisplayTest, RemovingDetachesAtOnceAndDestroysAtTheEndOfTheStep) {
  Group* g = newGroup();
  Rect* r = newRect(g, 0, 0, 10, 10);
  Rect* inside = newRect(g, 0, 0, 10, 10);
  bool destroyed = false;
  r->ext<Tracer>().destroyed = &destroyed;
  Ref<Rect> ref(r), insideRef(inside);
  Ref<Group> groupRef(g);

  r->removeSelf();
  EXPECT_FALSE(ref) << "a removed object is gone for weak references at once";
  EXPECT_TRUE(r->isRemoved());
  EXPECT_EQ(g->indexOf(r), -1) << "and no longer in its group";
  EXPECT_FALSE(destroyed) << "but still alive until the step ends";
  r->removeSelf();  // a second removal is harmless

  detail::flushRemoved();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ref.get(), nullptr);

  g->removeSelf();
  EXPECT_FALSE(groupRef);
  EXPECT_FALSE(insideRef) << "the children of a removed group are gone with it";
  detail::flushRemoved();
  // Slots are reused by new objects; the old references must not see them.
  for (int i = 0; i < 4; ++i) newRect(nullptr, 0, 0, 1, 1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(groupRef);
  EXPECT_FALSE(insideRef);
}

// Releasing the focus depends on whether the focused object sits inside the removed subtree, not
// on the removal as such. The second half removes the group and not the focused rectangle, so the
// check has to look through the descendants.
TEST_F(DisplayTest, RemovingReleasesTheFocusHeldInsideIt) {
  Group* g = newGroup();
  Rect* r = newRect(g, 0, 0, 10, 10);
  Rect* other = newRect(nullptr, 0, 0, 10, 10);
  setFocus(other);
  g->removeSelf();
  EXPECT_EQ(focus(), other) << "the focus of an object elsewhere stays";
  Group* g2 = newGroup();
  Rect* r2 = newRect(g2, 0, 0, 10, 10);
  setFocus(r2);
  g2->removeSelf();
  EXPECT_EQ(focus(), nullptr);
  (void)r;
}

// The transition belongs to a child while its group is the one removed. The handle must turn
// inactive during the removal itself, before any step runs, and the steps afterwards show that an
// ended transition does not report completion.
TEST_F(DisplayTest, RemovingEndsTheTransitionsOfTheObjectAndItsChildren) {
  Group* g = newGroup();
  Rect* r = newRect(g, 0, 0, 10, 10);
  bool completed = false;
  Tween slide;
  slide.time = 100;
  slide.x = 50;
  slide.onComplete = [&] { completed = true; };
  Handle h = transitionTo(r, slide);
  g->removeSelf();
  EXPECT_FALSE(h.isActive());
  for (int i = 0; i < 10; ++i) step();
  EXPECT_FALSE(completed);
}

// Inserting moves an object, it does not share it: the old parent loses the child in the same
// call. Without an index the child goes on top, which is the highest index.
TEST_F(DisplayTest, InsertMovesFromTheOldParentOnTopOfTheNewOne) {
  Group* a = newGroup();
  Group* b = newGroup();
  Rect* r = newRect(a, 0, 0, 10, 10);
  Rect* below = newRect(b, 0, 0, 10, 10);
  b->insert(r);
  EXPECT_EQ(a->numChildren(), 0);
  EXPECT_EQ(r->parent(), b);
  EXPECT_EQ(b->indexOf(r), 1);
  EXPECT_EQ(b->indexOf(below), 0);

  // Before this call b holds below, then r. Inserting below again gives r, below, and inserting it
  // at index 0 restores the first order. The child must be taken out before it is placed, or it
  // would be listed twice.
  b->insert(below);  // inserting a child again brings it to the top
  EXPECT_EQ(b->indexOf(below), 1);
  b->insert(0, below);
  EXPECT_EQ(b->indexOf(below), 0);
  a->insert(99, r);  // an index past the end puts it on top
  EXPECT_EQ(a->indexOf(r), 0);
  EXPECT_EQ(r->parent(), a);

  a->insert(a);  // a group cannot hold itself or an ancestor
  // This insert is allowed and sets up the next one. With a inside b, putting b into a would close
  // a loop in the tree, so that call must change nothing: b stays on the stage with a in it. Walks
  // up the parents rely on there being no such loop.
  b->insert(a);
  a->insert(b);
  EXPECT_EQ(a->parent(), b);
  EXPECT_EQ(b->parent(), &stage());
}

// Index 0 is the bottom. Starting from 0, 1, 2, bringing the first to the front gives 1, 2, 0, and
// sending the third to the back gives 2, 1, 0. The objects in between keep their relative order.
TEST_F(DisplayTest, ToFrontAndToBackRestackWithinTheGroup) {
  Group* g = newGroup();
  Rect* r[3] = {newRect(g, 0, 0, 1, 1), newRect(g, 0, 0, 1, 1), newRect(g, 0, 0, 1, 1)};
  r[0]->toFront();
  EXPECT_EQ(g->child(0), r[1]);
  EXPECT_EQ(g->child(1), r[2]);
  EXPECT_EQ(g->child(2), r[0]);
  r[2]->toBack();
  EXPECT_EQ(g->child(0), r[2]);
  EXPECT_EQ(g->child(1), r[1]);
  EXPECT_EQ(g->child(2), r[0]);
}

// The mark is set on the outermost group only, and the rectangle sits two levels below it, so
// inStoppedTree has to look past the direct parent. The marked group counts as inside its own
// stopped tree.
TEST_F(DisplayTest, AStoppedGroupStopsEverythingInsideIt) {
  Group* scene = newGroup();
  Group* inner = newGroup(scene);
  Rect* r = newRect(inner, 0, 0, 1, 1);
  Rect* outside = newRect(nullptr, 0, 0, 1, 1);
  EXPECT_FALSE(r->inStoppedTree());
  scene->setStoppedInternal();
  EXPECT_TRUE(r->inStoppedTree());
  EXPECT_TRUE(scene->inStoppedTree());
  EXPECT_FALSE(outside->inStoppedTree());
}

// ---- Fill colours, images and texts ----

TEST_F(DisplayTest, NewShapesAndTextsTakeTheDefaultFillColourOfTheirMoment) {
  // The default is read once, when an object is made. Changing it to grey afterwards leaves the
  // green objects alone, and the first check relies on the reset having put the default back to
  // white.
  const Color green{0, 200, 0, 255}, grey{50, 50, 50, 255}, white{255, 255, 255, 255};
  EXPECT_EQ(defaultFillColor(), white);
  setDefaultFillColor(green);
  Rect* r = newRect(nullptr, 0, 0, 1, 1);
  Circle* c = newCircle(nullptr, 0, 0, 1);
  Text* t = newText(nullptr, {.text = "Hi"});
  Image* img = newImage(nullptr, "Calendar.png", 10, 10);
  setDefaultFillColor(grey);
  Rect* later = newRect(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(r->fillColor(), green);
  EXPECT_EQ(c->fillColor(), green);
  EXPECT_EQ(t->fillColor(), green);
  EXPECT_EQ(img->fillColor(), white) << "an image's fill is its tint and starts untinted";
  EXPECT_EQ(later->fillColor(), grey);
  EXPECT_FALSE(newGroup()->hasFill());
  EXPECT_TRUE(img->hasFill());
}

TEST_F(DisplayTest, TheImageHookSeesEveryNewImageOnly) {
  std::vector<std::string> seen;
  // The hook holds a reference to a local vector, so it has to be cleared before the test returns.
  // Clearing it part way through also lets the last image show that a null hook is accepted and
  // nothing is called.
  setImageCreatedHook([&](Image& img) { seen.push_back(img.file()); });
  newImage(nullptr, "Coal.png", 10, 10);
  newRect(nullptr, 0, 0, 1, 1);
  newText(nullptr, {.text = "x"});
  newImage(nullptr, "Snowball.png", 10, 10);
  setImageCreatedHook(nullptr);
  newImage(nullptr, "Star.png", 10, 10);
  EXPECT_EQ(seen, (std::vector<std::string>{"Coal.png", "Snowball.png"}));
}

TEST_F(DisplayTest, TextsWrapToTheirWidthAndGrowDownward) {
  const std::string title = "Tap the present that is not like the others before the snow melts away";
  Text* wrapped =
      newText(nullptr, {.text = title, .x = 240, .y = 35, .width = 200, .fontSize = 22, .align = Align::Center});
  ASSERT_GT(wrapped->lines().size(), 1u);
  EXPECT_FLOAT_EQ(wrapped->width(), 200);
  EXPECT_FLOAT_EQ(wrapped->height(), wrapped->lineHeight() * static_cast<float>(wrapped->lines().size()));
  EXPECT_GT(wrapped->lineHeight(), 22 * 0.8f);
  std::string joined;
  for (const std::string& line : wrapped->lines()) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, title) << "wrapping keeps every word, in order";

  Text* single = newText(nullptr, {.text = title, .fontSize = 22});
  EXPECT_EQ(single->lines().size(), 1u);
  EXPECT_GT(single->width(), 200);
  EXPECT_FLOAT_EQ(single->height(), single->lineHeight());

  Text* broken = newText(nullptr, {.text = "Time: 12\nLives: 9", .fontSize = 20});
  EXPECT_EQ(broken->lines(), (std::vector<std::string>{"Time: 12", "Lives: 9"}));
}

// Texts are laid out with widths measured by the engine itself, and drawn by SDL_ttf: the two must agree to the
// pixel, or a line would be placed and wrapped for a width it is not drawn at.
TEST_F(DisplayTest, ALineMeasuresWhatItsDrawingLaysOut) {
  const char* lines[] = {
      "Congratulations!",
      " Play!",
      "Happy Holidays from everyone at MARDOCK STUDIOS :)",
      "AV Ty Wo To LT y. f' \"j\"",  // kerning pairs, overhanging letters
      "   blanks first",
      "blanks after   ",
      " ",
      "caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x80\xa6 \xe2\x98\x85",  // beyond ASCII
      "\xe6\x97\xa5\xe6\x9c\xac and \xf0\x9f\x8e\x84",                                      // letters the font lacks
      "\xff\xfe bytes that are not UTF-8 \xc3",
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
      "\xc2\xa0\xc2\xa9\xc2\xae\xc2\xb0\xc3\x97\xc3\xa0\xc3\xa8\xc3\xa9\xc3\xb1\xc3\xbc\xe2\x80\x94"
      "\xe2\x80\x98\xe2\x80\x99\xe2\x80\xa2\xe2\x84\xa2\xe2\x88\x9e",  // the rest of the font
  };
  for (const int pixels : {8, 56, 64, 87, 100, 160, 200, 288, 400}) {
    TTF_Font* drawing = detail::openFont("123Marker", pixels);
    detail::MeasuringFont* measuring = detail::openMeasuringFont("123Marker", pixels);
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(measuring, nullptr);
    EXPECT_EQ(detail::lineSkip(*measuring), TTF_FontLineSkip(drawing)) << pixels << " px";
    for (const char* line : lines) {
      int w = -1, h = -1;
      ASSERT_EQ(TTF_SizeUTF8(drawing, line, &w, &h), 0);
      EXPECT_EQ(detail::lineWidth(*measuring, line), w) << pixels << " px: " << line;
    }
  }
  EXPECT_EQ(detail::openMeasuringFont("NoSuchFont", 80), nullptr);
}

// Every character of the font alone (its ink) and twice over (its advance too), at sizes across the whole range
// texts are measured at: a single glyph measured wrong anywhere shows here, whatever line it would stand in.
TEST_F(DisplayTest, EveryCharacterMeasuresWhatItsDrawingLaysOut) {
  std::vector<std::string> characters;
  for (char c = ' '; c <= '~'; ++c) characters.emplace_back(1, c);
  for (const char* c :
       {"\xc2\xa0",     "\xc2\xa9",     "\xc2\xae",     "\xc2\xb0",     "\xc3\x97",     "\xc3\xa0",     "\xc3\xa8",
        "\xc3\xa9",     "\xc3\xb1",     "\xc3\xbc",     "\xe2\x80\x93", "\xe2\x80\x94", "\xe2\x80\x98", "\xe2\x80\x99",
        "\xe2\x80\x9c", "\xe2\x80\x9d", "\xe2\x80\xa2", "\xe2\x80\xa6", "\xe2\x84\xa2", "\xe2\x88\x9e", "\xe2\x98\x85"})
    characters.emplace_back(c);
  for (int pixels = 8; pixels <= 448; pixels += 8) {
    TTF_Font* drawing = detail::openFont("123Marker", pixels);
    detail::MeasuringFont* measuring = detail::openMeasuringFont("123Marker", pixels);
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(measuring, nullptr);
    for (const std::string& c : characters) {
      for (const std::string& line : {c, c + c}) {
        int w = -1, h = -1;
        ASSERT_EQ(TTF_SizeUTF8(drawing, line.c_str(), &w, &h), 0);
        EXPECT_EQ(detail::lineWidth(*measuring, line), w) << pixels << " px: '" << line << "'";
      }
    }
  }
}

TEST_F(DisplayTest, BlanksOpeningAWrappedTextKeepTheirRoomOnItsFirstLine) {
  // A title that leaves a gap at its start for a word laid over it.
  Text* gap = newText(nullptr, {.text = "   the stocking", .width = 360, .fontSize = 22, .align = Align::Center});
  EXPECT_EQ(gap->lines(), (std::vector<std::string>{"   the stocking"}));
  Text* plain = newText(nullptr, {.text = "the stocking", .width = 360, .fontSize = 22, .align = Align::Center});
  EXPECT_EQ(plain->lines(), (std::vector<std::string>{"the stocking"}));

  Text* wrapped =
      newText(nullptr, {.text = "  Tap the present that is not like the others", .width = 150, .fontSize = 22});
  ASSERT_GT(wrapped->lines().size(), 1u);
  EXPECT_EQ(wrapped->lines()[0].rfind("  Tap", 0), 0u);
  EXPECT_NE(wrapped->lines()[1][0], ' ') << "only the first line keeps the blanks";
}

TEST_F(DisplayTest, ChangingATextLaysItOutAgain) {
  Text* t = newText(nullptr, {.text = "Lives: 9", .fontSize = 20});
  float narrow = t->width();
  t->setText("Lives: 9 and a great many more");
  EXPECT_GT(t->width(), narrow);
  EXPECT_EQ(t->text(), "Lives: 9 and a great many more");
  // An empty text still has one line, an empty one, so code that takes the first line or
  // multiplies by the line count needs no special case. Its width is 0.
  t->setText("");
  EXPECT_EQ(t->width(), 0);
  EXPECT_EQ(t->lines().size(), 1u);
}

// ---- Screen ----

TEST_F(DisplayTest, TheLetterboxFitsTheContentAndShowsTheBands) {
  struct Case {
    int w, h;
    float scale, minX, minY;
  };
  const Case cases[] = {
      {480, 320, 1, 0, 0},                // 3:2, exact
      {1440, 960, 3, 0, 0},               // 3:2 at three times the density
      {1920, 1080, 3.375f, -44.444f, 0},  // 16:9: bands left and right
      {1024, 768, 2.13333f, 0, -20},      // 4:3: bands above and below
  };
  for (const Case& c : cases) {
    Screen s = computeScreen(c.w, c.h);
    std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_NEAR(s.scale, c.scale, 1e-3) << what;
    EXPECT_NEAR(s.minVisibleX, c.minX, 1e-2) << what;
    EXPECT_NEAR(s.minVisibleY, c.minY, 1e-2) << what;
    EXPECT_NEAR(s.maxVisibleX, 480 - c.minX, 1e-2) << what;
    EXPECT_NEAR(s.maxVisibleY, 320 - c.minY, 1e-2) << what;
    EXPECT_EQ(s.pixelWidth, c.w);
    EXPECT_EQ(s.pixelHeight, c.h);
  }
  setScreenPixels(1920, 1080);
  EXPECT_NEAR(screen().minVisibleX, -44.444f, 1e-2);
  setScreenPixels(480, 320);
}

TEST_F(DisplayTest, TheScaleFactorPicksTheImageDensity) {
  struct Case {
    float scale;
    const char* file;
    const char* picked;
  };
  const Case cases[] = {
      {1, "Calendar.png", "Calendar.png"},       {1.59f, "Calendar.png", "Calendar.png"},
      {1.6f, "Calendar.png", "Calendar@2x.png"}, {3.19f, "Calendar.png", "Calendar@2x.png"},
      {3.2f, "Calendar.png", "Calendar@4x.png"}, {3.375f, "clips/a.b/frame.png", "clips/a.b/frame@4x.png"},
      {2, "NoExtension", "NoExtension@2x"},
  };
  for (const Case& c : cases) EXPECT_EQ(imageVariant(c.file, c.scale), c.picked) << c.scale;
}

TEST_F(DisplayTest, AMissingDensityFallsBackToTheNearestOneTheFolderHas) {
  using Files = std::vector<std::string>;
  // The density that suits the scale comes first. At scale 2 the denser @4x file is tried before
  // the plain one, since shrinking a picture loses less than enlarging it.
  struct Case {
    float scale;
    Files tried;
  };
  const Case cases[] = {
      {1, {"Bell.png", "Bell@2x.png", "Bell@4x.png"}},
      {2, {"Bell@2x.png", "Bell@4x.png", "Bell.png"}},
      {3.375f, {"Bell@4x.png", "Bell@2x.png", "Bell.png"}},
  };
  for (const Case& c : cases) EXPECT_EQ(imageVariants("Bell.png", c.scale), c.tried) << c.scale;
}

// ---- Listing ----

TEST_F(DisplayTest, TheListingHoldsWhatIsDrawnOrTouchableBottomToTop) {
  Rect* back = newRect(nullptr, 0, 0, 10, 10);
  back->name = "back";
  // Invisible yet hit-testable and with a touch handler: such an object is not drawn but still
  // takes touches, so it has to be listed, and it is the one entry marked touchable. The other two
  // are listed because they are seen.
  Rect* catcher = newRect(nullptr, 0, 0, 10, 10);
  catcher->name = "catcher";
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->setTouchHandler([](const Touch&) { return true; });
  newRect(nullptr, 0, 0, 10, 10)->alpha = 0;  // unseen, not hit-testable: left out
  Group* hud = newGroup();
  hud->isVisible = false;
  Rect* hidden = newRect(hud, 0, 0, 10, 10);
  hidden->isHitTestable = true;  // inside a hidden group, neither drawn nor touchable
  // The overlay is walked after the whole stage, which is why this rectangle comes last in the
  // list.
  Rect* alert = newRect(&overlay(), 0, 0, 10, 10);
  alert->name = "alert";
  std::vector<std::string> names;
  std::vector<bool> touchable;
  forEachListed([&](const DisplayObject& o, bool t) {
    names.push_back(o.name);
    touchable.push_back(t);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"back", "catcher", "alert"}));
  EXPECT_EQ(touchable, (std::vector<bool>{false, true, false}));
}

// ---- Drawing ----

// A frame drawn by the software renderer into a plain surface, and read back: no window or driver needed.
class RenderTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    detail::setRenderer(renderer_);
    setScreenPixels(kWidth, kHeight);  // 4:3, scale 2: bands of 40 pixels above and below
  }
  // The order matters. The engine's textures belong to the renderer and must go before it, and the
  // software renderer draws into the surface, so the surface is freed last. The null checks are
  // there because TearDown also runs when an assertion in SetUp has failed part way.
  void TearDown() override {
    detail::releaseRenderResources();
    detail::setRenderer(nullptr);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    setScreenPixels(480, 320);
    DisplayTest::TearDown();
  }

  // The frame's pixel at (px, py) in the window, as {r, g, b}.
  std::vector<int> pixel(int px, int py) {
    uint32_t value = 0;
    // Reads back a single pixel, so the row length passed below is 4 bytes. In ARGB8888 the value
    // 0xFFC80000 splits into {200, 0, 0}; the alpha byte is dropped.
    SDL_Rect r{px, py, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &value, 4), 0);
    return {static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>(value & 0xFF)};
  }
  void frame() { detail::renderFrame(renderer_); }

  // The scale is min(960 / 480, 720 / 320) = 2, which leaves 80 of the 720 rows, 40 at each end.
  // Content (x, y) is therefore found at pixel (2x, 2y + 40), and the pixel positions in the
  // drawing tests follow from that.
  static constexpr int kWidth = 960, kHeight = 720;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(RenderTest, ContentIsLetterboxedAndTheBandsStayBlackBeyondIt) {
  newRect(nullptr, 240, 160, 480, 320)->setFillColor(0, 0, 255);
  Rect* corner = newRect(nullptr, 0, 0, 20, 20);
  corner->anchorX = corner->anchorY = 0;
  corner->setFillColor(255, 0, 0);
  frame();
  EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 0, 0})) << "the band above the content";
  EXPECT_EQ(pixel(10, 50), (std::vector<int>{255, 0, 0})) << "content (5, 5) at scale 2 under a 40 pixel band";
  EXPECT_EQ(pixel(100, 50), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(pixel(10, 700), (std::vector<int>{0, 0, 0})) << "the band below";
}

TEST_F(RenderTest, TheBackdropFillsTheBandsAndBlendsAcrossTheContentBehindIt) {
  // The bands take one flat colour each and the blend runs over the content's rows only, 40 to
  // 680. Row 360 is its middle, where (200 + 0) / 2 = 100 is expected for red and blue alike. The
  // checks at rows 39 and 681 would catch a blend stretched over the whole window.
  setBackdrop({200, 0, 0}, {0, 0, 200});
  Rect* middle = newRect(nullptr, 240, 160, 20, 20);
  middle->setFillColor(0, 255, 0);
  frame();
  EXPECT_EQ(pixel(10, 0), (std::vector<int>{200, 0, 0})) << "the band above: the top colour";
  EXPECT_EQ(pixel(10, 39), (std::vector<int>{200, 0, 0})) << "down to the content's top edge";
  EXPECT_EQ(pixel(10, 719), (std::vector<int>{0, 0, 200})) << "the band below: the bottom colour";
  EXPECT_EQ(pixel(10, 681), (std::vector<int>{0, 0, 200})) << "from the content's bottom edge";
  const std::vector<int> halfway = pixel(10, 360);
  EXPECT_NEAR(halfway[0], 100, 3) << "half way down the content, half and half";
  EXPECT_NEAR(halfway[2], 100, 3);
  EXPECT_EQ(pixel(480, 360), (std::vector<int>{0, 255, 0})) << "the content is drawn over it";

  detail::resetDisplayForTests();
  frame();
  EXPECT_EQ(pixel(10, 0), (std::vector<int>{0, 0, 0})) << "black again once reset";
}

TEST_F(RenderTest, TheMirroredStageDrawsFlippedButTheOverlayDoesNot) {
  // The red square at content 0..20 is mirrored to 460..480, which is pixels 920..960. The green
  // one hangs off the overlay, outside the stage's transform, and so stays on the left.
  stage().xScale = -1;
  stage().x = 480;
  Rect* left = newRect(nullptr, 0, 0, 20, 20);
  left->anchorX = left->anchorY = 0;
  left->setFillColor(255, 0, 0);
  Rect* note = newRect(&overlay(), 0, 100, 20, 20);
  note->anchorX = note->anchorY = 0;
  note->setFillColor(0, 255, 0);
  frame();
  EXPECT_EQ(pixel(10, 50), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(pixel(950, 50), (std::vector<int>{255, 0, 0})) << "the stage's left edge shows on the right";
  EXPECT_EQ(pixel(10, 250), (std::vector<int>{0, 255, 0}));
}

TEST_F(RenderTest, AlphaMultipliesDownTheTreeAndHiddenObjectsAreNotDrawn) {
  Group* g = newGroup();
  g->alpha = 0.5f;
  Rect* r = newRect(g, 100, 100, 40, 40);
  r->setFillColor(255, 255, 255);
  r->alpha = 0.5f;
  Rect* hidden = newRect(nullptr, 300, 100, 40, 40);
  hidden->isVisible = false;
  Rect* clear = newRect(nullptr, 400, 100, 40, 40);
  clear->alpha = 0;
  frame();
  // The two halves multiply to 0.25, and a quarter of 255 is 63.75. If the child's alpha replaced
  // the group's instead, about 128 would show.
  std::vector<int> quarter = pixel(200, 240);  // content (100, 100)
  EXPECT_NEAR(quarter[0], 64, 3) << "a quarter of white over black";
  EXPECT_EQ(pixel(600, 240), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(pixel(800, 240), (std::vector<int>{0, 0, 0}));
}

TEST_F(RenderTest, CirclesAreRoundAndBrightnessAddsWhite) {
  Circle* c = newCircle(nullptr, 100, 100, 40);
  c->setFillColor(200, 0, 0);
  Rect* r = newRect(nullptr, 300, 100, 40, 40);
  r->setFillColor(100, 0, 0);
  r->setBrightness(0.5f);
  frame();
  EXPECT_EQ(pixel(200, 240), (std::vector<int>{200, 0, 0})) << "the centre";
  // At scale 2 the radius of 40 is 80 pixels, so a point 76 above the centre is inside the disc.
  // The corner point is 74 away in both directions, about 105 from the centre: inside the bounding
  // box but outside the circle.
  EXPECT_EQ(pixel(200, 240 - 76), (std::vector<int>{200, 0, 0})) << "just inside the top edge";
  EXPECT_EQ(pixel(200 - 74, 240 - 74), (std::vector<int>{0, 0, 0})) << "the box's corner lies outside the disc";
  std::vector<int> bright = pixel(600, 240);
  // Brightness adds its share of white to each channel: 100 + 127.5 gives 228, and 0 + 127.5 gives
  // 128. Blending halfway towards white would give about 178 for red instead.
  EXPECT_NEAR(bright[0], 228, 1);
  EXPECT_NEAR(bright[1], 128, 1);
  EXPECT_NEAR(bright[2], 128, 1);
}

TEST_F(RenderTest, AMissingImageDrawsNothingAndDoesNotFail) {
  Image* img = newImage(nullptr, "NoSuchPicture.png", 100, 100);
  // Brightness is set so that its part of the drawing meets the missing picture too. The two
  // frames cover both the first attempt to load it and a later frame that comes across the same
  // file again.
  img->setBrightness(1);
  frame();
  frame();
  EXPECT_EQ(pixel(480, 360), (std::vector<int>{0, 0, 0}));
}

TEST_F(RenderTest, AScrollViewClipsItsContentToItsBox) {
  ui::ScrollView* view = ui::newScrollView(nullptr, {.left = 100, .top = 100, .width = 100, .height = 50});
  // Placed at the view's top left corner, it spans content 100..200 both ways while the view ends
  // at y = 150. Without clipping the second pixel, at content y = 160, would be green.
  Rect* tall = newRect(view->content(), 50, 50, 100, 100);  // twice the view's height
  tall->setFillColor(0, 255, 0);
  frame();
  EXPECT_EQ(pixel(300, 280), (std::vector<int>{0, 255, 0})) << "inside the box: content (150, 120)";
  EXPECT_EQ(pixel(300, 360), (std::vector<int>{0, 0, 0})) << "below the box: content (150, 160)";
}

// Pictures written for the test into a folder of their own, which stands in for the asset folder meanwhile.
class ImageRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The value is copied into a string straight away, because the pointer from getenv may no
    // longer hold once the variable is set again below.
    const char* old = std::getenv("ZORBIC_ASSETS");
    if (old != nullptr) oldAssets_ = old;
    SDL_setenv("ZORBIC_ASSETS", folder_.string().c_str(), 1);
    // Checks that the override took effect by asking for a path. If the asset folder comes from
    // somewhere else, the pictures written here would not be found and the tests could say
    // nothing, so they are skipped.
    if (platform::assetPath("Probe.png") != (folder_ / "Probe.png").string())
      GTEST_SKIP() << "the asset folder is fixed by the options of this run";
  }
  void TearDown() override {
    RenderTest::TearDown();
    if (oldAssets_.empty()) {
      SDL_setenv("ZORBIC_ASSETS", "", 1);
    } else {
      SDL_setenv("ZORBIC_ASSETS", oldAssets_.c_str(), 1);
    }
  }
  // A picture whose left half is opaque in the colour and whose right half is clear.
  void writePicture(const std::string& name, uint32_t rgb) {
    // The name may include subfolders, but these must exist already, as saving does not create
    // them. Rows are found through the surface's pitch and not by multiplying the width, since a
    // surface may pad its rows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 8; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 8; ++x) row[x] = x < 4 ? 0xFF000000u | rgb : 0;
    }
    ASSERT_EQ(IMG_SavePNG(s, (folder_ / name).string().c_str()), 0);
    SDL_FreeSurface(s);
  }

  testsupport::TempFolder folder_{"zorbic-image-test"};
  std::string oldAssets_;
};

TEST_F(ImageRenderTest, TheScreensDensityPicksThePictureAndFallsBackToThePlainOne) {
  writePicture("Probe.png", 0xFF0000);
  writePicture("Probe@2x.png", 0x0000FF);
  writePicture("Plain.png", 0x00FF00);
  writePicture("Dense@4x.png", 0xFFFF00);
  newImage(nullptr, "Probe.png", 100, 100)->x = 100;  // left half: content x 50..100
  Image* plain = newImage(nullptr, "Plain.png", 100, 100);
  plain->x = 300;
  plain->y = 100;
  Image* dense = newImage(nullptr, "Dense.png", 100, 100);
  dense->x = 100;
  dense->y = 200;
  frame();
  // Pixel (150, 40) is content (75, 0), inside the opaque left half 50..100. The other two samples
  // likewise fall in the left halves of their pictures, at content (260, 100) and (75, 200),
  // because the right halves are clear and would show black.
  EXPECT_EQ(pixel(150, 40), (std::vector<int>{0, 0, 255})) << "scale 2 draws the @2x picture";
  EXPECT_EQ(pixel(520, 240), (std::vector<int>{0, 255, 0})) << "without an @2x picture the plain one is drawn";
  EXPECT_EQ(pixel(150, 440), (std::vector<int>{255, 255, 0})) << "with only an @4x picture, that one";
}

// The web edition's package keeps its pictures as lossless WebP under the names the game asks for as PNG.
TEST_F(ImageRenderTest, APictureKeptAsWebPIsDrawnInPlaceOfItsMissingPng) {
  // 8 x 8, its left half opaque magenta and its right half clear, as writePicture draws them: lossless WebP.
  static constexpr unsigned char kWebP[] = {
      0x52, 0x49, 0x46, 0x46, 0x1e, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x12, 0x00, 0x00,
      0x00, 0x2f, 0x07, 0xc0, 0x01, 0x10, 0x0f, 0x10, 0xf3, 0x3f, 0xff, 0xf3, 0x1f, 0x38, 0xfa, 0x10, 0xd1, 0xff, 0x00};
  for (const char* name : {"Kept@2x.webp", "Both@2x.webp"}) {
    std::ofstream(folder_ / name, std::ios::binary).write(reinterpret_cast<const char*>(kWebP), sizeof kWebP);
  }
  writePicture("Both@2x.png", 0x00FF00);
  newImage(nullptr, "Kept.png", 100, 100)->x = 100;
  Image* both = newImage(nullptr, "Both.png", 100, 100);
  both->x = 300;
  both->y = 100;
  frame();
  EXPECT_EQ(pixel(150, 40), (std::vector<int>{255, 0, 255})) << "only the WebP is there: it is drawn";
  EXPECT_EQ(pixel(250, 40), pixel(250, 300)) << "its clear half shows what is behind, as an empty spot does";
  EXPECT_EQ(pixel(520, 240), (std::vector<int>{0, 255, 0})) << "with both, the PNG is drawn";
}

TEST_F(ImageRenderTest, TintAndBrightnessActOnThePicturesOwnPixelsOnly) {
  writePicture("Probe@2x.png", 0xFFFFFF);
  Image* img = newImage(nullptr, "Probe.png", 100, 100);
  img->x = 240;
  img->y = 160;
  img->setFillColor(0, 100, 200);
  img->setBrightness(0.5f);
  frame();
  std::vector<int> painted = pixel(430, 360);  // content (215, 200): in the opaque left half
  // The tint multiplies the white picture down to (0, 100, 200) and brightness then adds 127.5 to
  // each channel. That gives 128 and 228, while blue would reach 327.5 and is held at 255.
  EXPECT_NEAR(painted[0], 128, 2);
  EXPECT_NEAR(painted[1], 228, 2);
  EXPECT_EQ(painted[2], 255);
  EXPECT_EQ(pixel(530, 360), (std::vector<int>{0, 0, 0})) << "the clear half stays clear under the filter";
}

// A scene of the named pictures; "Hidden.png" is there but not shown.
class PictureScene : public Scene {
 public:
  explicit PictureScene(const std::vector<std::string>& files) {
    for (const std::string& f : files) newImage(view, f, 50, 50)->isVisible = f != "Hidden.png";
  }
};

TEST_F(ImageRenderTest, ALeftScenesPicturesAreReleasedAndThoseStillShownKeptLoaded) {
  for (const char* name : {"Leaving.png", "Shared.png", "Hidden.png", "Next.png", "Flake.png"})
    writePicture(name, 0xFF0000);
  stage().insert(&sceneManagerView());
  registerScene("pictures_leaving", [] {
    return std::make_unique<PictureScene>(std::vector<std::string>{"Leaving.png", "Shared.png", "Hidden.png"});
  });
  registerScene("pictures_next", [] {
    return std::make_unique<PictureScene>(std::vector<std::string>{"Shared.png", "Next.png"});
  });
  Image* flake = newImage(nullptr, "Flake.png", 10, 10);  // on the stage outside any scene, as the snow is
  flake->x = 20;

  // At scale 2 a picture is held under the name of its @2x file, whether that file exists or not.
  const auto held = [] {
    std::vector<std::string> files;
    for (const auto& [path, tex] : detail::heldPictures())
      files.push_back(std::filesystem::path(path).filename().string());
    return files;
  };
  ASSERT_TRUE(gotoScene("pictures_leaving"));
  while (isChangingScene()) step();
  frame();
  EXPECT_EQ(held(), (std::vector<std::string>{"Flake@2x.png", "Leaving@2x.png", "Shared@2x.png"})) << "drawn ones only";
  SDL_Texture* shared = detail::heldPictures().at(platform::assetPath("Shared@2x.png"));

  ASSERT_TRUE(gotoScene("pictures_next"));
  frame();  // the new scene is drawn while the old one is still being left
  EXPECT_EQ(held(), (std::vector<std::string>{"Flake@2x.png", "Leaving@2x.png", "Next@2x.png", "Shared@2x.png"}));
  while (isChangingScene()) step();
  EXPECT_EQ(held(), (std::vector<std::string>{"Flake@2x.png", "Next@2x.png", "Shared@2x.png"}));
  EXPECT_EQ(detail::heldPictures().at(platform::assetPath("Shared@2x.png")), shared) << "kept warm, not reloaded";
  // The freed pages go back to the system in the frame after the release, once the driver has let go of them.
  const long givenBack = detail::freedMemoryGivenBack();
  frame();
  EXPECT_EQ(detail::freedMemoryGivenBack(), givenBack + 1) << "after the left scene's pictures went";
  frame();
  EXPECT_EQ(detail::freedMemoryGivenBack(), givenBack + 1) << "not again while nothing more was released";

  flake->removeSelf();
  step();
  ASSERT_TRUE(gotoScene("pictures_leaving"));
  while (isChangingScene()) step();
  EXPECT_EQ(held(), (std::vector<std::string>{"Shared@2x.png"})) << "nothing drawn yet but what the scenes share";
  frame();
  EXPECT_EQ(held(), (std::vector<std::string>{"Leaving@2x.png", "Shared@2x.png"}));
}

// A picture without alpha (a background, a clip's JPEG frame) comes from the decoder three bytes a pixel and is
// widened for the renderer: every pixel keeps its own red, green and blue, also in a row whose bytes are padded.
TEST_F(ImageRenderTest, APictureWithoutAlphaShowsEachPixelInItsOwnColours) {
  const std::vector<std::vector<int>> colours{{255, 0, 0},   {0, 255, 0},     {0, 0, 255},
                                              {10, 200, 30}, {255, 255, 255}, {1, 2, 3}};
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(rgb, nullptr);
  ASSERT_GT(rgb->pitch, 9) << "rows of three pixels padded to whole words";
  for (size_t i = 0; i < colours.size(); ++i) {
    auto* px = static_cast<uint8_t*>(rgb->pixels) + static_cast<int>(i / 3) * rgb->pitch + static_cast<int>(i % 3) * 3;
    for (size_t c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(colours[i][c]);
  }
  ASSERT_EQ(IMG_SavePNG(rgb, (folder_ / "Rgb.png").string().c_str()), 0);
  SDL_FreeSurface(rgb);
  Image* picture = newImage(nullptr, "Rgb.png", 300, 200);  // window 180..780 by 160..560: 200 pixels a square
  picture->x = 240;
  picture->y = 160;
  frame();
  for (size_t i = 0; i < colours.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<int> seen = pixel(280 + static_cast<int>(i % 3) * 200, 260 + static_cast<int>(i / 3) * 200);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], colours[i][c], 8) << c;  // the scaling's filter, no more
  }
}

// A background over the whole window hides the backdrop; anything less than that, or anything see-through, shows it.
TEST_F(ImageRenderTest, TheBackdropShowsWhereverTheFirstPictureDoesNotCoverTheWindowOpaquely) {
  // Pictures big enough to cover the window: blue, and either solid or clear in their right half.
  const auto writeBig = [&](const std::string& name, bool clearRight) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 480, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] = clearRight && x >= s->w / 2 ? 0 : 0xFF0000FFu;
    }
    ASSERT_EQ(IMG_SavePNG(s, (folder_ / name).string().c_str()), 0);
    SDL_FreeSurface(s);
  };
  writeBig("Solid.png", false);
  writeBig("HalfClear.png", true);
  const std::vector<int> backdropTop{200, 0, 0}, blue{0, 0, 255};
  // At 700 x 380 around (240, 160) the picture spans -110..590 by -30..350, more than the visible
  // 0..480 by -20..340. At 480 x 320 it ends at the content's edges and the bands stay open. The
  // see-through row mixes half of each: 200 / 2 = 100 red and 255 / 2, about 128, blue.
  struct Case {
    const char* what;
    const char* file;
    float w, h, alpha;
    int px, py;  // a window pixel in the band above the content
    std::vector<int> seen;
  };
  const Case cases[] = {
      {"a solid background over the window", "Solid.png", 700, 380, 1, 10, 10, blue},
      {"the same, half see-through", "Solid.png", 700, 380, 0.5f, 10, 10, {100, 0, 128}},
      {"its clear half", "HalfClear.png", 700, 380, 1, 950, 10, backdropTop},
      {"its solid half", "HalfClear.png", 700, 380, 1, 10, 10, blue},
      {"a solid picture of the content area only", "Solid.png", 480, 320, 1, 10, 10, backdropTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    detail::resetDisplayForTests();
    setBackdrop({200, 0, 0}, {0, 0, 200});
    Image* bg = newImage(nullptr, c.file, c.w, c.h);
    bg->x = 240;
    bg->y = 160;
    bg->alpha = c.alpha;
    frame();
    const std::vector<int> seen = pixel(c.px, c.py);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], c.seen[i], 2) << i;
  }
}

// A background whose edges are mirrored fills whatever the screen shows beyond it with its own reflection, so a wide
// or tall screen never sees a band beside it; its box stays its own. The window is 4:3: 40 units of content-area
// height show above and below a 480 x 320 picture, and a narrower picture leaves room at its sides too.
TEST_F(ImageRenderTest, APictureWithMirroredEdgesFillsTheScreenWithItsReflection) {
  // 8 x 8: its top row white, then its left column red, its right column blue, green in between.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 8; ++x)
      row[x] = y == 0 ? 0xFFFFFFFFu : x == 0 ? 0xFFFF0000u : x == 7 ? 0xFF0000FFu : 0xFF00FF00u;
  }
  ASSERT_EQ(IMG_SavePNG(s, (folder_ / "Scenery.png").string().c_str()), 0);
  SDL_FreeSurface(s);
  const std::vector<int> black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  struct Case {
    const char* where;
    float x, y;  // content units; each texel of the 400 x 200 picture at (240, 160) is 50 x 25 units
    std::vector<int> mirrored, plain;
  };
  const Case cases[] = {
      {"inside, its left column", 60, 160, red, red},
      {"beyond its left edge: the left column turned over", 15, 160, red, black},
      {"beyond its right edge: the right column", 465, 160, blue, black},
      {"above its top edge: the top row", 240, 50, white, black},
      {"at the top of the window: the rows under the top one, turned over", 240, -18, green, black},
      {"below its bottom edge: the bottom row", 240, 270, green, black},
      {"beyond a corner: the corner's texel", 15, 50, white, black},
  };
  for (bool mirroredEdges : {true, false}) {
    detail::resetDisplayForTests();
    Image* bg = newImage(nullptr, "Scenery.png", 400, 200);
    bg->x = 240;
    bg->y = 160;
    bg->mirroredEdges = mirroredEdges;
    frame();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.where) + (mirroredEdges ? ", mirrored edges" : ", plain"));
      // Content (x, y) at scale 2 under a 40-pixel band.
      const std::vector<int> seen = pixel(static_cast<int>(2 * c.x), static_cast<int>(40 + 2 * c.y));
      const std::vector<int>& expected = mirroredEdges ? c.mirrored : c.plain;
      for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], expected[i], 8) << i;
    }
    const Bounds b = bg->contentBounds();
    EXPECT_FLOAT_EQ(b.width(), 400) << "the box is the picture's own";
    EXPECT_FLOAT_EQ(b.height(), 200);
  }
}

// A window's first frame is drawn from pixels made ahead, on another thread, while its renderer was being made. It
// must look exactly like a frame that makes them as it draws; the pictures are not read again; a text changed in the
// meantime shows its new words; and what was made ahead goes with that frame.
TEST_F(ImageRenderTest, PixelsMadeAheadOnAnotherThreadDrawTheFrameAsItWouldBe) {
  // The font is looked up in the real asset folder and copied into the test's own, so the variable
  // is switched back for that one lookup. The copy reports failure through the error code instead
  // of throwing, and a missing font skips the test.
  SDL_setenv("ZORBIC_ASSETS", oldAssets_.c_str(), 1);
  const std::string font = platform::assetPath("123Marker.ttf");
  SDL_setenv("ZORBIC_ASSETS", folder_.string().c_str(), 1);
  std::error_code copied;
  std::filesystem::copy_file(font, folder_ / "123Marker.ttf", copied);
  if (copied) GTEST_SKIP() << "the marker font has not been built";
  writePicture("Probe@2x.png", 0x0000FF);
  writePicture("Plain.png", 0x00FF00);  // no @2x file: the plain one is drawn
  newImage(nullptr, "Probe.png", 100, 100)->x = 100;
  Image* plain = newImage(nullptr, "Plain.png", 100, 100);
  plain->x = 300;
  plain->y = 100;
  {
    // Without alpha: decoded in 24-bit RGB, converted ahead for the upload.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        auto* px = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
        px[0] = static_cast<uint8_t>(x * 16);
        px[1] = static_cast<uint8_t>(y * 16);
        px[2] = 77;
      }
    ASSERT_EQ(IMG_SavePNG(rgb, (folder_ / "Opaque@2x.png").string().c_str()), 0);
    SDL_FreeSurface(rgb);
  }
  Image* opaque = newImage(nullptr, "Opaque.png", 60, 60);
  opaque->x = 400;
  opaque->y = 250;
  writePicture("Later@2x.png", 0xFF0000);
  Image* later = newImage(nullptr, "Later.png", 100, 100);
  later->x = 100;
  later->y = 300;
  later->isVisible = false;
  Text* changing = newText(nullptr, {.text = "After", .x = 240, .y = 200, .fontSize = 30});
  changing->setFillColor(255, 0, 0);
  newText(nullptr, {.text = "Snow", .x = 240, .y = 260, .fontSize = 30})->setFillColor(255, 255, 255);  // edged
  // Reads the whole window at once, so that two frames can be compared pixel for pixel with no
  // tolerance.
  const auto wholeFrame = [this] {
    std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kWidth * 4), 0);
    return px;
  };
  frame();
  const std::vector<uint32_t> drawnAsItGoes = wholeFrame();
  ASSERT_EQ(pixel(150, 40), (std::vector<int>{0, 0, 255}));

  // Drops everything the first frame loaded. Otherwise the second frame could be drawn from those
  // textures and would prove nothing about the pixels made ahead.
  detail::releaseRenderResources();
  changing->setText("Before");
  later->isVisible = true;
  {
    detail::FramePreparation ahead;
    // The thread is given the address of a local, so it must be waited for before that local goes
    // out of scope. Waiting also comes before keep, which hands over results that the other thread
    // has to have finished writing.
    SDL_Thread* painter = SDL_CreateThread(
        [](void* preparation) {
          static_cast<detail::FramePreparation*>(preparation)->paint();
          return 0;
        },
        "painter", &ahead);
    ASSERT_NE(painter, nullptr) << SDL_GetError();
    SDL_WaitThread(painter, nullptr);
    ahead.keep();
  }
  // The scene is put back to what the first frame showed. The text was prepared with other words
  // and the extra picture was prepared but is now hidden, so the drawing must match the scene as
  // it is, not as it was when prepared.
  changing->setText("After");
  later->isVisible = false;
  // With the files gone, a frame that tried to read a picture again would draw nothing in its
  // place and the comparison would fail.
  for (const char* file : {"Probe@2x.png", "Plain.png", "Opaque@2x.png", "Later@2x.png"})
    std::filesystem::remove(folder_ / file);
  frame();
  EXPECT_TRUE(wholeFrame() == drawnAsItGoes) << "the same frame, from pictures that are no longer on disk";

  // Shown again, this picture has neither its prepared pixels nor a file to load from, so its left
  // half at content (75, 300) stays black.
  later->isVisible = true;
  frame();
  EXPECT_EQ(pixel(150, 640), (std::vector<int>{0, 0, 0})) << "what that frame did not draw was not kept for later";
}

TEST_F(ImageRenderTest, AVideoViewShowsItsCurrentFrameStretchedIntoItsBox) {
  std::filesystem::create_directories(folder_ / "clips" / "promo");
  {
    std::FILE* f = std::fopen((folder_ / "clips" / "promo" / "clip.json").string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"fps": 10, "frames": 2, "width": 8, "height": 8})", f);
    std::fclose(f);
  }
  writePicture("clips/promo/frame_0001.png", 0xFF0000);
  writePicture("clips/promo/frame_0002.png", 0x00FF00);
  ui::VideoView* video = ui::newVideoView(nullptr, 240, 160, 200, 100);
  ASSERT_TRUE(video->load("promo"));
  frame();
  EXPECT_EQ(pixel(320, 360), (std::vector<int>{255, 0, 0})) << "content (160, 160): the frame's left half";
  EXPECT_EQ(pixel(620, 360), (std::vector<int>{0, 0, 0})) << "content (310, 160): its clear right half";
  // At 10 frames a second, 0.15 s is 1.5 frames in, which falls within the second frame, the file
  // numbered 0002.
  video->seek(0.15f);
  frame();
  EXPECT_EQ(pixel(320, 360), (std::vector<int>{0, 255, 0})) << "the second frame";
}

TEST_F(ImageRenderTest, AClipWithJpegFramesShowsThem) {
  std::filesystem::create_directories(folder_ / "clips" / "small");
  {
    std::FILE* f = std::fopen((folder_ / "clips" / "small" / "clip.json").string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"fps": 10, "frames": 1, "width": 8, "height": 8, "format": "jpg"})", f);
    std::fclose(f);
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  // A null rectangle fills the whole surface. The picture is plain blue, and since JPEG does not
  // keep colours exactly, the checks allow 16 either way instead of asking for equality.
  SDL_FillRect(s, nullptr, 0xFF0000FFu);
  ASSERT_EQ(IMG_SaveJPG(s, (folder_ / "clips" / "small" / "frame_0001.jpg").string().c_str(), 90), 0);
  SDL_FreeSurface(s);
  writePicture("clips/small/frame_0001.png", 0xFF0000);  // the PNG name must not be the one drawn
  ui::VideoView* video = ui::newVideoView(nullptr, 240, 160, 200, 100);
  ASSERT_TRUE(video->load("small"));
  frame();
  const std::vector<int> shown = pixel(480, 360);
  EXPECT_LE(shown[0], 16);
  EXPECT_LE(shown[1], 16);
  EXPECT_GE(shown[2], 240) << "the JPEG frame's blue";
}

// Where a text's ink lies: the leftmost and rightmost columns with any red in a band of rows.
std::pair<int, int> inkColumns(const std::function<std::vector<int>(int, int)>& at, int y0, int y1) {
  // The starting values are chosen so that a band without ink returns left above right, which the
  // caller checks for first. Every second row and column is sampled to save time, so the edges are
  // exact to about two pixels.
  int left = 100000, right = -1;
  for (int y = y0; y < y1; y += 2)
    for (int x = 0; x < 960; x += 2)
      if (at(x, y)[0] > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

TEST_F(RenderTest, TextLinesAreAlignedInsideTheirBox) {
  if (detail::openFont("123Marker", 40) == nullptr) GTEST_SKIP() << "the marker font has not been built";
  struct Case {
    Align align;
    int minLeft, maxRight;  // pixels: the box spans 80..880 (content 40..440)
  };
  // Each range is half the box's 800 pixels: the left half, the middle and the right half. The
  // word is short enough to fit in one, and a centred line crosses pixel 480, so it would fail
  // both the left and the right case.
  const Case cases[] = {{Align::Left, 80, 480}, {Align::Center, 280, 680}, {Align::Right, 480, 880}};
  for (const Case& c : cases) {
    detail::resetForTests();
    // Set again after the reset, so that the scale of 2 behind these pixel ranges holds for every
    // case.
    setScreenPixels(kWidth, kHeight);
    Text* t = newText(nullptr, {.text = "Merry", .x = 240, .y = 160, .width = 400, .fontSize = 30, .align = c.align});
    t->setFillColor(255, 0, 0);
    frame();
    auto [left, right] = inkColumns([this](int x, int y) { return pixel(x, y); }, 240, 400);
    ASSERT_LE(left, right) << "no ink";
    EXPECT_GE(left, c.minLeft) << static_cast<int>(c.align);
    EXPECT_LE(right, c.maxRight) << static_cast<int>(c.align);
  }
}

// A light text's dark edge is what makes it readable over the pale sky: at least two device pixels wide at every
// density (a one-pixel edge is mostly lost in the glyphs' smoothing), the small texts made at twice their size and
// shown at half included.
TEST_F(DisplayTest, ALightTextsDarkEdgeIsTwoDevicePixelsWideAtEveryDensity) {
  if (detail::openFont("123Marker", 40) == nullptr) GTEST_SKIP() << "the marker font has not been built";
  struct Case {
    int width, height;
    float fontSize, shownAt;
  };
  const Case cases[] = {{480, 320, 20, 1},  {960, 640, 20, 1},   {960, 640, 40, 0.5f},
                        {1440, 960, 20, 1}, {2048, 1536, 20, 1}, {2880, 1920, 40, 0.5f}};
  const Color blue{0, 0, 255}, green{0, 200, 0}, edge{59, 38, 24};
  const auto distance = [](const uint8_t* px, Color c) {
    return std::abs(px[0] - c.r) + std::abs(px[1] - c.g) + std::abs(px[2] - c.b);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.shownAt));
    detail::resetForTests();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    detail::setRenderer(renderer);
    setScreenPixels(c.width, c.height);
    newRect(nullptr, 240, 160, 480, 320)->setFillColor(blue);
    Text* t = newText(nullptr, {.text = "I", .x = 240, .y = 160, .fontSize = c.fontSize});
    t->xScale = t->yScale = c.shownAt;
    t->setFillColor(green);
    detail::renderFrame(renderer);
    // Along the row through the letter's middle, from the left: the blue, the edge, then the green stroke.
    std::vector<uint8_t> line(static_cast<size_t>(c.width) * 3);
    const SDL_Rect row{0, c.height / 2, c.width, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &row, SDL_PIXELFORMAT_RGB24, line.data(), c.width * 3), 0);
    const uint8_t* px = line.data();
    int edgePixels = 0;
    bool reachedStroke = false;
    for (int x = 0; x < c.width && !reachedStroke; ++x) {
      const uint8_t* p = px + 3 * x;
      const int toEdge = distance(p, edge);
      reachedStroke = distance(p, green) < toEdge && distance(p, green) < distance(p, blue);
      if (!reachedStroke && toEdge < distance(p, blue)) ++edgePixels;
    }
    EXPECT_TRUE(reachedStroke) << "no letter drawn";
    EXPECT_GE(edgePixels, 2);
    EXPECT_LE(edgePixels, 6) << "an edge, not a smear";
    detail::releaseRenderResources();
    detail::setRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  setScreenPixels(480, 320);
}

}  // namespace
}  // namespace eng
