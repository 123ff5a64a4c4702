// The main menu, the hub of the game: Play leads to mode selection, Answers to the answer sheet, and a framed clip
// promotes the maker's other game, whose store page a touch on the frame opens.

#include <iterator>
#include <string>

#include "core/config.h"
#include "core/globals.h"
#include "core/settings.h"
#include "eng.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
constexpr eng::Color kGreen{0, 220, 0};
constexpr eng::Color kWhite{255, 255, 255};
// From the first menu on, every text or shape not given a colour of its own is dark grey.
constexpr eng::Color kDarkGrey{50, 50, 50};

constexpr float kButtonScale = 0.85f;

struct MenuButton {
  const char* label;
  float y;
  const char* scene;
};
constexpr MenuButton kButtons[] = {
    {" Play!", 160, "pregame"},
    {" Answers", 216, "answers"},
};

// The three lines of the title, as offsets from the title's own position; made at twice their size, shown at half.
struct TitleLine {
  const char* text;
  float fontSize;
  eng::Color color;
  float dx, dy;
};
constexpr TitleLine kTitle[] = {
    {"Zorbic Test", 72, kRed, 0, 0},
    {" Christmas!", 72, kGreen, -4, 38},
    {" The", 40, kGreen, -115, -30},
};

const char* const kPromotion = "promotion.json";
constexpr float kPromoStartSeconds = 2;

// Where keys stand in for shaking and turning the device, a small note under the buttons says where to learn them.
// Never on a question screen: finding the keys there is part of the riddle.
constexpr float kControlsNoteY = 262, kControlsNoteSize = 14;
// Set once the controls card has been shown over a menu, so it comes up only at the first launch.
const char* const kControlsCardShown = "ControlsCardShown";

// The promotional clip is a native view above everything the game draws, outside the scene's group: it outlives
// the scene unless removed. This is the one on screen, so that a new menu never shows a second one.
eng::Ref<eng::ui::VideoView> promoOnScreen;

void removePromo() {
  if (eng::ui::VideoView* v = promoOnScreen.get()) v->removeSelf();
  promoOnScreen = {};
}

class Menu : public eng::Scene {
 public:
  Menu() {
    goingToAnswersFrom = "menu";

    eng::Image* background = eng::newImage(view, BG_NAME, BG_WIDTH, BG_HEIGHT, {.x = WIDTH / 2, .y = HEIGHT / 2});
    background->mirroredEdges = true;

    const float column = WIDTH / 2 + 100;
    eng::Image* buttons[std::size(kButtons)];
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      eng::Image* b = eng::newImage(view, "ButtonRed.png", 160, 60, {.x = column, .y = kButtons[i].y});
      b->xScale = b->yScale = kButtonScale;
      const char* scene = kButtons[i].scene;
      eng::onTap(b, [scene] { leaveFor(scene); });
      buttons[i] = b;
    }

    eng::setDefaultFillColor(kWhite);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      eng::newText(
          view, {.text = kButtons[i].label, .x = buttons[i]->x - 3, .y = buttons[i]->y, .font = TEXT, .fontSize = 21});
    }
    eng::setDefaultFillColor(kDarkGrey);

    const float titleX = column, titleY = 70;
    for (const TitleLine& line : kTitle) {
      eng::Text* t = eng::newText(
          view,
          {.text = line.text, .x = titleX + line.dx, .y = titleY + line.dy, .font = TEXT, .fontSize = line.fontSize});
      t->xScale = t->yScale = 0.5f;
      t->setFillColor(line.color);
    }

    if (!eng::platform::hasMotionSensor()) {
      eng::newText(
          view,
          {.text = "F1: controls", .x = column, .y = kControlsNoteY, .font = TEXT, .fontSize = kControlsNoteSize});
    }

    eng::Image* frame = eng::newImage(view, "VideoBorder.png", 208, 323, {.x = WIDTH / 2 - 130, .y = HEIGHT / 2});
    frame->xScale = frame->yScale = 0.9f;
    eng::onTap(frame, [] {
      playSound("click");
      eng::platform::openURL(config::text(kPromotion, ANDROID ? "store.android" : "store.other"));
    });

    // A fresh clip at every entry, from its 2-second mark, played once.
    removePromo();
    eng::ui::VideoView* video = eng::ui::newVideoView(&eng::overlay(), frame->x, frame->y - 20, 146, 260);
    video->xScale = video->yScale = 0.9f;
    video->load(config::text(kPromotion, "video.clip"));
    video->seek(kPromoStartSeconds);
    video->play();
    promoOnScreen = video;
    video_ = video;

    view->insert(HUD);

    // Over the clip too, which stands still under it like everything else.
    if (eng::platform::offersControlsCard() && settings::loadNumber(kControlsCardShown) != 1) {
      settings::saveVar(kControlsCardShown, 1LL);
      eng::platform::showControlsCard();
    }
  }

  // Left some other way than by its buttons (a test's direct change of scene), the menu still takes its clip along.
  ~Menu() override {
    if (eng::ui::VideoView* v = video_.get()) v->removeSelf();
  }

 private:
  static void leaveFor(const char* scene) {
    // A change already under way, or a screen not in this build: the menu stays, and so does its clip.
    if (!eng::isChangingScene() && eng::hasScene(scene)) {
      removePromo();
      eng::gotoScene(scene);
    }
    playSound("click");
  }

  eng::Ref<eng::ui::VideoView> video_;
};

}  // namespace

ENG_REGISTER_SCENE_AS("menu", Menu);
