#pragma once
// Pieces the screens around a run share: the background, a button with its label, a text in the game's font.

#include <functional>
#include <string>

#include "eng.h"

namespace screenparts {

// The standard background, centred on the content area.
eng::Image* addBackground(eng::Group* parent);

// A text in the game's font; colour as given (or the default fill colour when none).
eng::Text* addText(eng::Group* parent, const std::string& text, float x, float y, float size,
                   const eng::Color* color = nullptr);

struct Button {
  const char* image;  // "ButtonRed.png" or "ButtonGreen.png" (160 x 60)
  float x, y, scale;
  const char* label;
  float labelSize;  // display size; the label is made at twice it and shown at half scale
};
// Adds the button and its white label above it; the action runs on began and the touch is consumed.
eng::Image* addButton(eng::Group* parent, const Button& b, std::function<void()> onPress);
// The two halves of addButton, for a screen that lays all its buttons first and all their labels over them.
eng::Image* addButtonImage(eng::Group* parent, const Button& b, std::function<void()> onPress);
eng::Text* addButtonLabel(eng::Group* parent, const Button& b);

}  // namespace screenparts
