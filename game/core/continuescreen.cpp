// The continue offer: when the lives run out and a rewarded video is available, the player may watch one to go on
// with 10 lives. It lies on the stage above everything, outside any scene, so a Mirror run shows it mirrored too.

#include <algorithm>

#include "core/admanager.h"
#include "core/globals.h"
#include "core/run.h"
#include "eng.h"

namespace {

eng::Ref<eng::Group> offer;

void removeOffer() {
  if (eng::Group* g = offer.get()) g->removeSelf();
  offer = {};
}

}  // namespace

bool isContinueOfferShowing() { return static_cast<bool>(offer); }

namespace continuescreen {

eng::Group* create(std::function<void(const std::string& decision)> decide) {
  eng::Group* group = eng::newGroup(nullptr);
  group->name = "continueOffer";
  offer = group;

  // A dark veil reaching 10 units past every edge of the screen (the visible area lies centred on the content
  // area), however the edges move; it swallows every touch.
  eng::Rect* veil = eng::newRect(group, WIDTH / 2, HEIGHT / 2, WIDTH, HEIGHT);
  eng::ui::fillScreen(veil, 10);
  veil->setFillColor(0, 0, 0);
  veil->alpha = 0.8f;
  veil->setTouchHandler([](const eng::Touch&) { return true; });

  eng::Text* title = eng::newText(group, {.text = " Keep Playing?",
                                          .x = WIDTH / 2 - 3,
                                          .y = HEIGHT / 2 - 100,
                                          .font = TEXT,
                                          .fontSize = 28,
                                          .align = eng::Align::Center});
  title->setFillColor(255, 255, 255);

  eng::Image* close = eng::newImage(group, "CloseButton.png", 52, 52);
  eng::ui::anchorToScreen(close, [](eng::DisplayObject& o) {
    o.x = maxVisibleX - 5 - 26;
    o.y = minVisibleY + 5 + 26;
  });
  eng::onTap(close, [decide] {
    playSound("click");
    removeOffer();
    decide("no");
  });

  eng::Image* revive = eng::newImage(group, "LargeRevive.png", 188, 77, {.x = WIDTH / 2, .y = HEIGHT / 2});
  revive->xScale = revive->yScale = 1.2f;

  eng::Image* videoButton = eng::newImage(group, "ButtonRed.png", 160, 60, {.x = WIDTH / 2, .y = HEIGHT / 2 + 100});
  eng::onTap(videoButton, [decide] {
    playSound("click");
    if (!admanager) return;
    admanager->showVideoAd([decide] {
      // The pending reward outlives the offer; a later completed video pays nothing once it is gone.
      if (!isContinueOfferShowing()) return;
      removeOffer();
      decide("yes");
    });
  });

  // Small button texts are made at twice their size and shown at half scale, for crisp letters.
  eng::Text* label = eng::newText(group, {.text = "Watch Video Ad",
                                          .x = WIDTH / 2,
                                          .y = HEIGHT / 2 + 100,
                                          .font = TEXT,
                                          .fontSize = 36,
                                          .align = eng::Align::Center});
  label->xScale = label->yScale = 0.5f;
  label->setFillColor(255, 255, 255);

  return group;
}

}  // namespace continuescreen
