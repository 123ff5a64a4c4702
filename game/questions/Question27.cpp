// Question 27: put the reindeer in alphabetical order. Nine name cards stand in two rows; touching one card and
// then another swaps them, and the scene moves on once the names read Blitzen to Vixen. No touch costs a life.

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "questions/question.h"

namespace {

constexpr size_t kCards = 9;
constexpr float kDeerW = 85.2f, kDeerH = 79.2f;  // the reindeer's head at 60 %
constexpr float kNameGap = 5;                    // from the head's bottom edge to the name's centre
constexpr eng::Color kNameColour{31, 160, 0};
constexpr eng::Color kSelectedTint{200, 200, 200};
constexpr eng::Color kNoTint{255, 255, 255};
constexpr int kSwapMs = 300;

struct Place {
  const char* name;  // the reindeer standing there at the start
  float x, y;
};
// Reading order: the first row from left to right, then the second, shifted right by half a step; the last place
// of all a little nearer, so that a card there stays clear of the HUD's answer button.
constexpr std::array<Place, kCards> kStart = {{
    {"Rudolph", 50, 120},
    {"Donner", 144, 120},
    {"Prancer", 238, 120},
    {"Blitzen", 332, 120},
    {"Dasher", 426, 120},
    {"Comet", 97, 235},
    {"Vixen", 191, 235},
    {"Dancer", 285, 235},
    {"Cupid", 376, 235},
}};
constexpr std::array<const char*, kCards> kAlphabetical = {"Blitzen", "Comet",   "Cupid",   "Dancer", "Dasher",
                                                           "Donner",  "Prancer", "Rudolph", "Vixen"};

bool isRudolph(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "rudolph";
}

}  // namespace

class Question27 : public QuestionScene {
 public:
  Question27() : QuestionScene({.number = 27, .title = "Put the reindeer in alphabetical order!", .titleWidth = 440}) {
    for (size_t i = 0; i < kCards; ++i) cards_[i] = makeCard(i);
    // Each slot is marked by an invisible box of a card's size that takes no touches.
    for (size_t i = 0; i < kCards; ++i) {
      slots_[i].box = eng::newRect(view, kStart[i].x, kStart[i].y, cards_[i].group->width(), cards_[i].group->height());
      slots_[i].box->isVisible = false;
      slots_[i].card = i;
      cards_[i].group->toFront();
    }
    finishFrame();
  }

 private:
  struct Card {
    eng::Group* group = nullptr;
    eng::Image* deer = nullptr;
    std::string name;
    size_t slot = 0;
  };
  struct Slot {
    eng::Rect* box = nullptr;
    size_t card = 0;  // the reindeer standing on it
  };

  // The head with the name below it; the card's position is the centre of both together.
  Card makeCard(size_t i) {
    Card card{.group = eng::newGroup(view), .name = kStart[i].name, .slot = i};
    card.deer = eng::newImage(card.group, isRudolph(card.name) ? "Reindeer_rudolph.png" : "Reindeer_generic.png",
                              kDeerW, kDeerH);
    eng::Text* name = eng::newText(
        card.group,
        {.text = card.name, .y = kDeerH / 2 + kNameGap, .font = TEXT, .fontSize = 14, .align = eng::Align::Center});
    name->setFillColor(kNameColour);
    const float top = -kDeerH / 2, bottom = name->y + name->height() / 2;
    const float middle = (top + bottom) / 2;
    card.deer->y -= middle;
    name->y -= middle;
    card.group->x = kStart[i].x;
    card.group->y = kStart[i].y;
    eng::onTap(card.group, [this, i] {
      if (!swapping_) onCard(i);
    });
    return card;
  }

  void onCard(size_t i) {
    Card& touched = cards_[i];
    helperfunctions::showPop(touched.group);
    if (!selected_) {
      selected_ = i;
      touched.deer->setFillColor(kSelectedTint);
    } else if (*selected_ == i) {
      selected_.reset();
      touched.deer->setFillColor(kNoTint);
    } else {
      const size_t other = *selected_;
      selected_.reset();
      swap(other, i);
      touched.deer->setFillColor(kSelectedTint);
    }
    playSound("click");
  }

  // Both cards spring to each other's places; the slots know their new reindeer at once, the order is judged
  // when the cards have arrived.
  void swap(size_t a, size_t b) {
    Card& first = cards_[a];
    Card& second = cards_[b];
    std::swap(slots_[first.slot].card, slots_[second.slot].card);
    std::swap(first.slot, second.slot);
    moveToSlot(first);
    moveToSlot(second);
    swapping_ = true;
    eng::performWithDelay(kSwapMs, [this, a, b] {
      for (size_t i : {a, b}) {
        cards_[i].deer->setFillColor(kNoTint);
        helperfunctions::showObjectFlash(cards_[i].deer);
      }
      checkAllNames();
      swapping_ = false;
    });
  }

  void moveToSlot(Card& card) {
    eng::Tween move;
    move.time = kSwapMs;
    move.easing = eng::Easing::OutBack;
    move.x = slots_[card.slot].box->x;
    move.y = slots_[card.slot].box->y;
    eng::transitionTo(card.group, std::move(move));
  }

  void checkAllNames() {
    for (size_t i = 0; i < kCards; ++i)
      if (cards_[slots_[i].card].name != kAlphabetical[i]) return;
    goNext();
  }

  std::array<Card, kCards> cards_{};
  std::array<Slot, kCards> slots_{};
  std::optional<size_t> selected_;
  bool swapping_ = false;
};

ENG_REGISTER_SCENE(Question27);
