// Question 19: make a gingerbread cookie, by spelling its name on the letter cookies: G, I, N, G, E, R, B, R, E,
// A, D. A wrong letter costs a life and keeps the place in the word.

#include <algorithm>
#include <array>
#include <string_view>

#include "questions/question.h"

namespace {

constexpr std::string_view kWord = "GINGERBREAD";
constexpr float kCookieW = 66, kCookieH = 65;

struct Cookie {
  char letter;
  const char* image;
  float x, y;  // within the group
};
// R stands high enough that its lower right stays clear of the HUD's answer button.
constexpr std::array<Cookie, 13> kCookies = {{
    {'A', "GingerbreadA.png", 70, 90},
    {'B', "GingerbreadB.png", 390, 150},
    {'C', "GingerbreadC.png", 279, 150},
    {'D', "GingerbreadD.png", 96, 160},
    {'E', "GingerbreadE.png", 175, 179},
    {'G', "GingerbreadG.png", 400, 78},
    {'I', "GingerbreadI.png", 50, 212},
    {'N', "GingerbreadN.png", 330, 96},
    {'P', "GingerbreadP.png", 145, 93},
    {'R', "GingerbreadR.png", 420, 209},
    {'S', "GingerbreadS.png", 340, 219},
    {'T', "GingerbreadT.png", 230, 85},
    {'U', "GingerbreadU.png", 246, 211},
}};

// The centre of the box around all the cookies, in the group's own units.
eng::Point cookiesCentre() {
  float xMin = kCookies[0].x, xMax = xMin, yMin = kCookies[0].y, yMax = yMin;
  for (const Cookie& c : kCookies) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y);
    yMax = std::max(yMax, c.y);
  }
  return {(xMin + xMax) / 2, (yMin + yMax) / 2};  // the cookies are all the same size
}

}  // namespace

class Question19 : public QuestionScene {
 public:
  Question19() : QuestionScene({.number = 19, .title = "Make a gingerbread cookie!", .titleWidth = 360}) {
    eng::Group* cookies = eng::newGroup(view);
    for (const Cookie& spec : kCookies) {
      eng::Image* cookie = eng::newImage(cookies, spec.image, kCookieW, kCookieH, {.x = spec.x, .y = spec.y});
      eng::onTap(cookie, [this, cookie, letter = spec.letter] { onCookie(cookie, letter); });
    }
    const eng::Point centre = cookiesCentre();
    cookies->x = WIDTH / 2 - centre.x;
    cookies->y = HEIGHT / 2 + 5 - centre.y;

    finishFrame();
  }

 private:
  // Every cookie answers every touch, right or wrong.
  void onCookie(eng::Image* cookie, char letter) {
    helperfunctions::showObjectFlash(cookie);
    playSound("click");
    if (letter != kWord[next_]) {
      loseLives(1);
      return;
    }
    if (++next_ == kWord.size()) goNext();
  }

  size_t next_ = 0;  // the place in the word
};

ENG_REGISTER_SCENE(Question19);
