/*
 * Defines the one prize table, in which every prize starts unowned until loadPrizes fills in the
 * purchased flags.
 */
#include "progress/prizesList.h"

namespace prizesList {

// A name is also the tail of its save key ("PurchasedBadgeWhale"), so renaming one here loses its
// stored ownership.
std::array<Prize, kPrizeCount> prizeArray = {{
    {"BadgePiranha"},   {"BadgeSatellite"},    {"BadgeWhale"},     {"BadgeJellyfish"},  {"BadgeCellphone"},
    {"BadgeAlien"},     {"BadgeCamera"},       {"BadgeSheep"},     {"BadgeTennisball"}, {"BadgeRocket"},
    {"BadgeTreasure"},  {"BadgeMeteor"},       {"BadgeBeachball"}, {"BadgeStormcloud"}, {"BadgeBlueguy"},
    {"BadgeChocolate"}, {"BadgeStingray"},     {"BadgeMonkey"},    {"BadgeAirplane"},   {"BadgePopsicle"},
    {"BadgeSailboat"},  {"BadgeSpacestation"}, {"BadgePirate"},    {"BadgeRobot"},      {"BadgePufferfish"},
    {"BadgeLawnmower"}, {"BadgeNinja"},        {"BadgeFireworks"},
}};

}  // namespace prizesList
