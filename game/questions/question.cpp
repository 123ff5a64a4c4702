// The frame of every question scene: entry count, background, title, HUD on top, mirror flip; the ways out of a
// scene on success and failure; and the invisible rectangles the scenes are built from.

#include "questions/question.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLastQuestion = 45;
constexpr int kWhiteOutMs = 1000;

std::string nextSceneAfter(int number) {
  if (number < kLastQuestion) return "Question" + std::to_string(number + 1);
  // An Endurance run goes round again; every other run ends on the game complete screen.
  return playerMode == "endurance" ? "Question1" : "gamecomplete";
}

// Invisible, yet still taking touches.
void makeInvisibleTarget(eng::DisplayObject* obj) {
  obj->isVisible = false;
  obj->isHitTestable = true;
}

}  // namespace

eng::Rect* newFullScreenRect(eng::Group* parent) {
  eng::Rect* rect = eng::newRect(parent, WIDTH / 2, HEIGHT / 2, maxVisibleX - minVisibleX, maxVisibleY - minVisibleY);
  eng::ui::fillScreen(rect);  // and again when a page's resize moves the edges
  return rect;
}

QuestionScene::QuestionScene(const QuestionFrame& frame) : number_(frame.number), next_(nextSceneAfter(frame.number)) {
  // At the start of a run the clock reads 0 and Question1 is not counted; an Endurance lap or a continue into
  // Question1 comes later and is. So on screen, numberOfQuestions is the number of questions solved before.
  if (number_ != 1 || getTime() != 0) numberOfQuestions += 1;
  currentQuestion = number_;

  background = eng::newImage(view, frame.background.empty() ? BG_NAME : frame.background, BG_WIDTH, BG_HEIGHT,
                             {.x = WIDTH / 2, .y = HEIGHT / 2});
  background->mirroredEdges = true;  // a wide screen sees more of the scene, never a band beside it

  // The title's position is the centre of its box: a title that wraps to more lines grows around that centre,
  // which is why the two-line titles stand a little lower (questionTitlePosition2Lines).
  title = eng::newText(view, eng::TextOptions{
                                 .text = frame.title,
                                 .x = WIDTH / 2,
                                 .y = frame.twoLineTitle ? questionTitlePosition2Lines : questionTitlePosition,
                                 .width = frame.titleWidth,
                                 .font = TEXT,
                                 .fontSize = static_cast<float>(frame.titleSize),
                                 .align = eng::Align::Center,
                             });
  title->setFillColor(frame.titleColor);
}

void QuestionScene::finishFrame() {
  // Inserting the HUD moves it out of the previous scene, before that scene's group is destroyed.
  if (HUD != nullptr) view->insert(HUD);
  doMirrorMode();
  if (eng::physics::isStarted()) makeButtonsSolid();
}

// What the physics moves cannot come to rest under a button: every button over the scene is a solid block to
// its bodies, a unit wider all round than the button so that no corner slips under its edge.
void QuestionScene::makeButtonsSolid() {
  constexpr float kMargin = 1;
  for (const eng::Bounds& box : helperfunctions::buttonsOver(nullptr)) {
    const eng::Point a = view->contentToLocal({box.xMin - kMargin, box.yMin - kMargin});
    const eng::Point b = view->contentToLocal({box.xMax + kMargin, box.yMax + kMargin});
    eng::Rect* block = eng::newRect(view, (a.x + b.x) / 2, (a.y + b.y) / 2, std::abs(b.x - a.x), std::abs(b.y - a.y));
    block->isVisible = false;
    eng::physics::addBody(block, {.type = eng::physics::BodyType::Static});
  }
}

void QuestionScene::goNext() { eng::gotoScene(next_); }

void QuestionScene::goNextAfter(int ms) {
  eng::performWithDelay(ms, [this] { goNext(); });
}

void QuestionScene::flashAndGoNext(eng::DisplayObject* obj) {
  helperfunctions::showObjectFlash(obj, [this] { goNext(); });
}

void QuestionScene::popAndGoNext(eng::DisplayObject* obj) {
  helperfunctions::showPop(obj, [this] { goNext(); });
}

void QuestionScene::loseLives(int n) {
  // The last-life guard: the continue offer goes over a scene in which nothing moves, fires or solves itself.
  if (getLives() <= n) stopMovingParts();
  loseLife(n);
}

bool QuestionScene::livesRemain() const { return getLives() >= 1; }

eng::Rect* QuestionScene::addMissCatcher() {
  eng::Rect* catcher = newFullScreenRect(view);
  makeInvisibleTarget(catcher);
  eng::onTap(catcher, [this] { loseLives(1); });
  return catcher;
}

eng::Rect* QuestionScene::addTouchShield() {
  eng::Rect* shield = newFullScreenRect(view);
  makeInvisibleTarget(shield);
  shield->setTouchHandler([](const eng::Touch&) { return true; });
  return shield;
}

eng::Rect* QuestionScene::addHotSpot(float x, float y, float w, float h, std::function<void()> onTouch) {
  eng::Rect* spot = eng::newRect(view, x, y, w, h);
  makeInvisibleTarget(spot);
  // Without a handler the spot is only a drop target (tested for overlap) and touches pass through it.
  if (onTouch) eng::onTap(spot, std::move(onTouch));
  return spot;
}

eng::Bounds QuestionScene::titleWordBox(const std::string& words) const {
  const auto measure = [this](const std::string& s) {
    return eng::Text({.text = s, .font = title->font(), .fontSize = title->fontSize()}).width();
  };
  const std::vector<std::string>& lines = title->lines();
  const float boxLeft = title->x - title->anchorX * title->width();
  const float boxTop = title->y - title->anchorY * title->height();
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t at = lines[i].find(words);
    if (at == std::string::npos) continue;
    float left = boxLeft;
    const float spare = title->width() - measure(lines[i]);
    if (title->align() == eng::Align::Center) left += spare / 2;
    if (title->align() == eng::Align::Right) left += spare;
    // Up to the end of the words and back by their width, so the blank before them is not counted.
    const float end = left + measure(lines[i].substr(0, at + words.size()));
    const float top = boxTop + title->lineHeight() * static_cast<float>(i);
    return {end - measure(words), top, end, top + title->lineHeight()};
  }
  return {};
}

eng::Rect* QuestionScene::whiteOut(eng::Group* parent) {
  // On the stage (parent nullptr) the white-out belongs to no scene: it fades on over the next scene.
  eng::Rect* flash = newFullScreenRect(parent);
  flash->setFillColor(255, 255, 255);
  flash->alpha = 1;
  eng::Tween fade;
  fade.time = kWhiteOutMs;
  fade.alpha = 0.0f;
  fade.onComplete = [flash] { flash->removeSelf(); };
  eng::transitionTo(flash, std::move(fade));
  return flash;
}

eng::Image* QuestionScene::addCounterButton(const CounterButtonSpec& spec, int& count, eng::Text*& shown,
                                            bool floorAtZero) {
  eng::Image* button = eng::newImage(view, "CounterButton.png", spec.width, spec.height, {.x = spec.x, .y = spec.y});
  button->xScale = spec.xScale;
  button->yScale = spec.yScale;
  button->rotation = spec.rotation;
  helperfunctions::keepPiecesClearOf(button);
  eng::onTap(button, [button, &count, &shown, step = spec.step, floorAtZero] {
    helperfunctions::showObjectFlash(button);
    count += step;
    playSound("click");
    if (floorAtZero && count < 0) count = 0;
    if (shown) {
      shown->setText(std::to_string(count));
      helperfunctions::showPop(shown);
    }
  });
  return button;
}

void QuestionScene::addUpDownArrows(float x, int& count, eng::Text*& shown) {
  addCounterButton({.x = x, .y = 90, .rotation = 0, .step = +1}, count, shown);
  addCounterButton({.x = x, .y = 210, .rotation = 180, .step = -1}, count, shown);
}

eng::Image* QuestionScene::addActionButton(float x, float y, const std::string& label, float labelSize,
                                           std::function<void()> onPress, float yScale) {
  eng::Image* button = eng::newImage(view, "ButtonRed.png", 160, 60, {.x = x, .y = y});
  button->xScale = 0.7f;
  button->yScale = yScale;
  helperfunctions::keepPiecesClearOf(button);
  eng::onTap(button, std::move(onPress));
  eng::Text* text = eng::newText(
      view, {.text = label, .x = x, .y = y, .font = TEXT, .fontSize = labelSize * 2, .align = eng::Align::Center});
  text->xScale = text->yScale = 0.5f;
  text->setFillColor(255, 255, 255);
  return button;
}

void QuestionScene::icePuffAt(float x, float y) {
  constexpr float kRadius = 25, kGrowth = 6;
  constexpr int kFadeMs = 200;
  eng::Circle* puff = eng::newCircle(view, x, y, kRadius);
  puff->setFillColor(208, 238, 240);
  eng::Tween fade;
  fade.time = kFadeMs;
  fade.xScale = kGrowth;
  fade.yScale = kGrowth;
  fade.alpha = 0.0f;
  fade.onComplete = [puff] { puff->removeSelf(); };
  eng::transitionTo(puff, std::move(fade));
}
