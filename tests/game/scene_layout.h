#pragma once
// What a question scene shows at entry, read back from the dump and from the scene's own objects: each thing at
// its place and size, bottom to top, and the title's box.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "eng.h"
#include "question_fixture.h"

namespace qtest {

// One thing a scene shows, as the dump lists it (bottom to top).
struct Shown {
  std::string what;  // the image or the text; kTitle: the scene's title; kRect: an invisible rectangle
  float x, y, w, h;  // its box on screen; w < 0: any size (a text's box is the font's)
};
inline const std::string kTitle = "<title>", kRect = "<rect>";

// The scene's title: the first text its group holds (the frame makes it right after the background).
inline const eng::Text* titleIn(const eng::DisplayObject& o) {
  if (const auto* t = dynamic_cast<const eng::Text*>(&o)) return t;
  if (const auto* g = dynamic_cast<const eng::Group*>(&o))
    for (int i = 0; i < g->numChildren(); ++i)
      if (const eng::Text* t = titleIn(*g->child(i))) return t;
  return nullptr;
}

// The text of the scene on screen that reads exactly this, or null.
inline const eng::Text* textIn(const eng::DisplayObject& o, const std::string& words) {
  if (const auto* t = dynamic_cast<const eng::Text*>(&o); t && t->text() == words) return t;
  if (const auto* g = dynamic_cast<const eng::Group*>(&o))
    for (int i = 0; i < g->numChildren(); ++i)
      if (const eng::Text* t = textIn(*g->child(i), words)) return t;
  return nullptr;
}
inline const eng::Text* screenText(const std::string& words) { return textIn(*eng::currentScene()->view, words); }

// Each thing at its place and size, in this order from the bottom, with the HUD above them all.
inline void expectBottomToTop(const json& d, const std::string& title, const std::vector<Shown>& shown) {
  const json& objects = d["objects"];
  size_t next = 0;
  for (const Shown& s : shown) {
    const std::string want = s.what == kTitle ? title : s.what;
    size_t i = next;
    for (; i < objects.size(); ++i) {
      const json& o = objects[i];
      if (s.what == kRect ? o["kind"] == "rect" && std::abs(o["w"].get<float>() - s.w) < 0.01f &&
                                std::abs(o["h"].get<float>() - s.h) < 0.01f
                          : o["image"] == want || o["text"] == want)
        break;
    }
    ASSERT_LT(i, objects.size()) << want << " is missing, or lies below what the scene puts under it";
    const json& o = objects[i];
    EXPECT_NEAR(o["x"].get<float>(), s.x, 0.01) << want;
    EXPECT_NEAR(o["y"].get<float>(), s.y, 0.01) << want;
    if (s.w >= 0) {
      EXPECT_NEAR(o["w"].get<float>(), s.w, 0.01) << want;
      EXPECT_NEAR(o["h"].get<float>(), s.h, 0.01) << want;
    }
    next = i + 1;
  }
  for (size_t i = 0; i < next; ++i)
    EXPECT_FALSE(str(objects[i]["text"]).rfind("Time:", 0) == 0) << "the HUD lies above the scene's objects";
}

// The title's box: its wrap width, font size, the height of its centre, its colour and, where the scene says so,
// its number of lines (0: as many as it needs).
struct TitleBox {
  float width, size, y;
  eng::Color color{220, 0, 0};
  size_t lines = 0;
};

// The scene on screen's title in that box; its text, for the order of the dump.
inline std::string expectTitle(const TitleBox& box) {
  const eng::Text* title = titleIn(*eng::currentScene()->view);
  if (title == nullptr) {
    ADD_FAILURE() << "the scene has no title";
    return {};
  }
  EXPECT_FLOAT_EQ(title->wrapWidth(), box.width);
  EXPECT_FLOAT_EQ(title->fontSize(), box.size);
  EXPECT_NEAR(title->contentBounds().centerX(), 240, 0.01);
  EXPECT_NEAR(title->contentBounds().centerY(), box.y, 0.01);
  EXPECT_EQ(title->fillColor(), box.color);
  if (box.lines > 0) {
    EXPECT_EQ(title->lines().size(), box.lines);
  }
  return title->text();
}

}  // namespace qtest
