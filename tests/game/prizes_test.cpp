// The prize records and the milestones by which owned prizes open the extra modes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/settings.h"
#include "progress/prizes.h"
#include "progress/prizesList.h"

namespace {

// Both openModes and the fresh-save test loop over this list, so a mode whose key is not in it
// goes unchecked there.
const char* const kModeKeys[] = {"ModeSuddenDeath", "ModeEndurance", "ModeMirror"};

// The first prize, BadgePiranha, gives "PurchasedBadgePiranha".
std::string purchasedKey(int i) { return "Purchased" + std::string(prizesList::prizeArray[i].name); }

// Marks the first `owned` prizes of the collection as owned in the store.
void ownPrizes(int owned) {
  // The rest are written as 0 rather than skipped, so a smaller count takes prizes back: 3 after 9
  // clears indexes 3 to 8.
  for (int i = 0; i < prizesList::kPrizeCount; ++i) settings::saveVar(purchasedKey(i), i < owned ? 1LL : 0LL);
}

// Only a stored number 1 counts as open; a 2 or the text "1" leaves the mode out of the set.
std::set<std::string> openModes() {
  std::set<std::string> open;
  for (const char* key : kModeKeys) {
    if (settings::loadNumber(key) == 1) open.insert(key);
  }
  return open;
}

class Prizes : public ::testing::Test {
 protected:
  // Reset on both sides, so no stored key leaks into a test or out of it.
  void SetUp() override { settings::resetForTests(); }
  void TearDown() override { settings::resetForTests(); }
};

TEST_F(Prizes, AFreshSaveStoresEveryPrizeAsNotOwnedAndOpensNothing) {
  // The load comes first because the unlocks go by the count it leaves.
  helperfunctions::loadPrizes();
  helperfunctions::setModeUnlocks();

  std::set<std::string> names;
  for (int i = 0; i < prizesList::kPrizeCount; ++i) {
    names.insert(std::string(prizesList::prizeArray[i].name));
    EXPECT_EQ(settings::loadNumber(purchasedKey(i)), 0) << purchasedKey(i);
    EXPECT_EQ(prizesList::prizeArray[i].purchased, 0);
  }
  // The set drops duplicates, so 28 proves both the size of the collection and that no two prizes
  // share a stored key.
  EXPECT_EQ(names.size(), 28u) << "every prize has a key of its own";
  EXPECT_EQ(helperfunctions::countPrizesOwned(), 0);
  EXPECT_TRUE(openModes().empty());
  // Unlike a prize, a locked mode gets no 0: setModeUnlocks leaves a key that holds anything
  // alone, so a stored 0 would keep the mode shut for good.
  for (const char* key : kModeKeys) EXPECT_FALSE(settings::loadVar(key)) << key << " is written only when opened";
}

TEST_F(Prizes, OnlyAStoredNumberOneIsOwnedAndNothingStoredIsOverwritten) {
  settings::saveVar("PurchasedBadgePiranha", 1LL);
  settings::saveVar("PurchasedBadgeWhale", 2LL);
  settings::saveVar("PurchasedBadgeAlien", std::string("1"));
  settings::saveVar("PurchasedBadgeFireworks", 1LL);

  helperfunctions::loadPrizes();

  // Four keys were stored, but the number 2 and the text "1" do not count.
  EXPECT_EQ(helperfunctions::countPrizesOwned(), 2);
  EXPECT_EQ(prizesList::prizeArray.front().purchased, 1);  // BadgePiranha
  EXPECT_EQ(prizesList::prizeArray.back().purchased, 1);   // BadgeFireworks
  EXPECT_EQ(settings::loadNumber("PurchasedBadgeWhale"), 2);
  EXPECT_EQ(settings::loadVar("PurchasedBadgeAlien"), settings::Value(std::string("1")));
}

TEST_F(Prizes, EachLoadReplacesTheCount) {
  ownPrizes(9);
  helperfunctions::loadPrizes();
  EXPECT_EQ(helperfunctions::countPrizesOwned(), 9);

  ownPrizes(3);
  helperfunctions::loadPrizes();
  // The second load counts afresh: 3, not 9 + 3 = 12.
  EXPECT_EQ(helperfunctions::countPrizesOwned(), 3);
}

TEST_F(Prizes, MilestonesOpenModesByTheCountOfOwnedPrizes) {
  const std::set<std::string> none, sd{"ModeSuddenDeath"}, sdEnd{"ModeSuddenDeath", "ModeEndurance"},
      all{"ModeSuddenDeath", "ModeEndurance", "ModeMirror"};
  struct Case {
    int owned;
    std::set<std::string> open;
  };
  // Each threshold (7, 14, 21) is tried one below and exactly on it, and 28 is the whole
  // collection.
  const Case cases[] = {{6, none}, {7, sd}, {13, sd}, {14, sdEnd}, {20, sdEnd}, {21, all}, {28, all}};
  for (const Case& c : cases) {
    // Without this, a mode opened by an earlier case would still be open and hide a later failure
    // to open it.
    settings::resetForTests();
    ownPrizes(c.owned);
    helperfunctions::loadPrizes();
    helperfunctions::setModeUnlocks();
    EXPECT_EQ(openModes(), c.open) << c.owned << " prizes owned";
  }
}

TEST_F(Prizes, AModeIsNeverClosedAndAKeyIsWrittenOnlyWhileAbsent) {
  ownPrizes(21);
  helperfunctions::loadPrizes();
  helperfunctions::setModeUnlocks();
  ASSERT_EQ(openModes().size(), 3u);

  // Fewer prizes later (a store holding other values) closes nothing.
  ownPrizes(0);
  helperfunctions::loadPrizes();
  helperfunctions::setModeUnlocks();
  EXPECT_EQ(openModes().size(), 3u);

  // A mode key that already holds something, even a value that counts as locked, is left alone.
  settings::resetForTests();
  settings::saveVar("ModeMirror", 2LL);
  settings::saveVar("ModeEndurance", std::string("1"));
  // With 28 owned every milestone is passed, so only the values already stored can hold the two
  // modes back.
  ownPrizes(28);
  helperfunctions::loadPrizes();
  helperfunctions::setModeUnlocks();
  EXPECT_EQ(settings::loadNumber("ModeMirror"), 2);
  EXPECT_EQ(settings::loadVar("ModeEndurance"), settings::Value(std::string("1")));
  EXPECT_EQ(openModes(), std::set<std::string>{"ModeSuddenDeath"});
}

}  // namespace
