#pragma once
// The game's fields of the protocol's dump (time, lives, HUD, continue offer, video, save, analytics...).
// Registered once per process; each field reads the game's state at the moment of the dump.
void registerProtocolFields();
