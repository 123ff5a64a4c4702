#pragma once
// The 28 prizes of the collection. Whether each is owned lives in the save store under "Purchased" + name;
// loadPrizes (progress/prizes.h) copies it into `purchased`.

#include <array>
#include <string_view>

namespace prizesList {

struct Prize {
  std::string_view name;  // the prize's identifier
  int purchased = 0;      // 1 owned, 0 not
};

inline constexpr int kPrizeCount = 28;

// In collection order.
extern std::array<Prize, kPrizeCount> prizeArray;

}  // namespace prizesList
