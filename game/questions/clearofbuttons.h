#pragma once
// Pieces clear of the buttons: where a button lies over a piece, a touch there reaches the button, so a piece let go
// there moves to the nearest place where all of it can be touched.

#include <vector>

#include "eng.h"

namespace helperfunctions {

// Pieces never rest under a button. A touch on a piece where a button lies over it reaches the button first, and
// a piece wholly under one could never be taken again. The HUD's answer button counts over every piece (it is
// the HUD's, on top of every scene); a button a scene makes counts over the pieces below it.
void keepPiecesClearOf(eng::DisplayObject* button);
// The boxes on screen of the buttons, taking touches now, that count over this piece (every such button when
// piece is nullptr).
std::vector<eng::Bounds> buttonsOver(const eng::DisplayObject* piece);
// A piece let go, or come to rest, where a button counts over it moves the shortest way to a place clear of every
// such button, inside the visible area as far as it was inside before; horizontalOnly keeps its height. True when
// it moved.
bool moveClearOfButtons(eng::DisplayObject& piece, bool horizontalOnly = false);

}  // namespace helperfunctions
