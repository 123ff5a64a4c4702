// The easing curves of the transitions: Robert Penner's equations, as fractions of progress in [0, 1].

#include <algorithm>
#include <cmath>

#include "time/time.h"

namespace eng {
namespace {

// The back curves overshoot by about 10 % with this constant.
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1: the first ends at t = 1/2.75, where 7.5625 * t * t is 1, and the next dips
// to 0.75 at t = 1.5/2.75.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float ease(Easing e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are returned exactly, since the exponential curves miss them: InExpo would give
  // 2^-10, about 0.001, at 0.
  if (t == 0) return 0;
  if (t == 1) return 1;
  switch (e) {
    case Easing::Linear: return t;
    case Easing::InQuad: return t * t;
    case Easing::OutQuad: return t * (2 - t);
    case Easing::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Easing::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // Here u runs from -1 to 0, so both halves give 0.5 at the middle.
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Easing::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Easing::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Easing::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    // Negative until t passes kBack / (kBack + 1), about 0.63, so the result may leave [0, 1].
    case Easing::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Easing::OutBack: {
      const float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Easing::InOutBack: {
      constexpr float s = kBack * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return 0.5f * u * u * ((s + 1) * u - s);
      }
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Easing::OutBounce: return outBounce(t);
  }
  // A value without a case above moves linearly.
  return t;
}

}  // namespace eng
