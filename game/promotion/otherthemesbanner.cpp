/*
 * Builds a centred row of tappable icons from a settings file and decides at each tap whether to
 * open a store link or show a notice. The link is fixed when the row is built, while the upcoming
 * titles are looked up again on every tap. The two lists meet only through the title text.
 */
#include "promotion/otherthemesbanner.h"

#include <algorithm>

#include "core/admanager.h"
#include "core/config.h"
#include "core/globals.h"
#include "eng.h"

namespace otherthemesbanner {
namespace {

const char* const kFile = "editions.json";
constexpr float kTileSpacing = 46, kIconSize = 42, kCaptionAbove = 43;
constexpr eng::Color kDarkGrey{50, 50, 50};

// The match is exact: a title spelt differently in the two lists counts as released, and its link
// is opened.
bool isUpcoming(const std::string& title) {
  const auto upcoming = upcomingTitles();
  return std::find(upcoming.begin(), upcoming.end(), title) != upcoming.end();
}

void onTileTouched(const std::string& title, const std::string& link) {
  analytics::logEvent("Themes_Banner_Tap", {{"name", title}});
  playSound("click");
  if (isUpcoming(title)) {
    eng::ui::showAlert("Coming Soon",
                       "The " + title +
                           " version of The Zorbic Test will be out soon!\n\n"
                           "Allow notifications and we'll tell you when it's ready :)",
                       {"Dismiss"});
  } else {
    eng::platform::openURL(link);
  }
}

}  // namespace

std::vector<Edition> editions() {
  std::vector<Edition> list;
  for (int i = 0;; ++i) {
    const std::string at = "editions." + std::to_string(i) + ".";
    Edition e{config::text(kFile, at + "icon"), config::text(kFile, at + "title"), config::text(kFile, at + "ios"),
              config::text(kFile, at + "android")};
    // The first entry without an icon ends the list, so a gap at index 3 also hides 4 and later.
    if (e.icon.empty()) break;
    list.push_back(std::move(e));
  }
  return list;
}

std::vector<std::string> upcomingTitles() {
  std::vector<std::string> titles;
  for (int i = 0;; ++i) {
    std::string t = config::text(kFile, "upcoming." + std::to_string(i));
    if (t.empty()) break;
    titles.push_back(std::move(t));
  }
  return titles;
}

eng::Group* create(eng::Group* parent) {
  eng::Group* banner = eng::newGroup(parent);
  const std::vector<Edition> list = editions();
  // Centres the row on x = 0: eight tiles start at -46 * 7 / 2 = -161 and the last lands at +161.
  const float firstX = -kTileSpacing * static_cast<float>(list.size() - 1) / 2;
  for (size_t i = 0; i < list.size(); ++i) {
    eng::Group* tile = eng::newGroup(banner);
    tile->x = firstX + kTileSpacing * static_cast<float>(i);
    eng::newImage(tile, list[i].icon, kIconSize, kIconSize);
    const std::string link = ANDROID ? list[i].androidLink : list[i].iosLink;
    // Title and link are captured by copy, because the local list is gone once create returns.
    eng::onTap(tile, [title = list[i].title, link] { onTileTouched(title, link); });
  }
  eng::Text* caption = eng::newText(
      banner,
      {.text = " Collect them all! - Tap to download", .x = 0, .y = -kCaptionAbove, .font = TEXT, .fontSize = 20});
  caption->setFillColor(kDarkGrey);
  return banner;
}

}  // namespace otherthemesbanner
