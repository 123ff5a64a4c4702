#pragma once
// The coin wallet: two plain operations over the save store. Coins are paid at the end of every run.

namespace currencymanager {

// Loaded at start-up; the wallet keeps no state of its own beyond its two save keys.
void load();
// Balance ("PlayerCurrency") plus amount, stored even for 0; a credit of 1 or more also raises the lifetime total.
void modifyCurrencyAvailable(long long amount);
// Lifetime total ("LifetimeCurrency") plus amount.
void modifyLifetimeCurrency(long long amount);

}  // namespace currencymanager
