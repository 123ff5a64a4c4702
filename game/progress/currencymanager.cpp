#include "progress/currencymanager.h"

#include "core/settings.h"

namespace currencymanager {
namespace {

// One read-modify-write on the store; an absent key counts as 0.
void add(const char* key, long long amount) { settings::addToNumber(key, amount); }

}  // namespace

void load() {}

void modifyCurrencyAvailable(long long amount) {
  add("PlayerCurrency", amount);
  if (amount >= 1) modifyLifetimeCurrency(amount);
}

void modifyLifetimeCurrency(long long amount) { add("LifetimeCurrency", amount); }

}  // namespace currencymanager
