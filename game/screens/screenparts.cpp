/*
 * Builds display objects in the parent group the caller passes and returns pointers for further
 * changes; a whole button is its image, which takes the tap, followed by a separate label.
 */
#include "screens/screenparts.h"

#include "core/globals.h"

namespace screenparts {

eng::Image* addBackground(eng::Group* parent) {
  eng::Image* bg = eng::newImage(parent, BG_NAME, BG_WIDTH, BG_HEIGHT, {.x = WIDTH / 2, .y = HEIGHT / 2});
  bg->mirroredEdges = true;  // a wide screen sees more of the scene, never a band beside it
  return bg;
}

eng::Text* addText(eng::Group* parent, const std::string& text, float x, float y, float size, const eng::Color* color) {
  eng::Text* t = eng::newText(parent, {.text = text, .x = x, .y = y, .font = TEXT, .fontSize = size});
  // With a null colour the text keeps the fill it was created with.
  if (color) t->setFillColor(*color);
  return t;
}

eng::Image* addButtonImage(eng::Group* parent, const Button& b, std::function<void()> onPress) {
  eng::Image* button = eng::newImage(parent, b.image, 160, 60, {.x = b.x, .y = b.y});
  // Only the picture follows b.scale: at 0.5 it shows 80 x 30, while the label keeps its
  // labelSize.
  button->xScale = button->yScale = b.scale;
  eng::onTap(button, std::move(onPress));
  return button;
}

eng::Text* addButtonLabel(eng::Group* parent, const Button& b) {
  // Crisp small letters: made at twice the size, shown at half scale.
  eng::Text* label = eng::newText(
      parent,
      {.text = b.label, .x = b.x, .y = b.y, .font = TEXT, .fontSize = b.labelSize * 2, .align = eng::Align::Center});
  label->xScale = label->yScale = 0.5f;
  label->setFillColor(255, 255, 255);
  return label;
}

eng::Image* addButton(eng::Group* parent, const Button& b, std::function<void()> onPress) {
  // The image goes in first, since later children draw over earlier ones and the label must stay
  // visible.
  eng::Image* button = addButtonImage(parent, b, std::move(onPress));
  addButtonLabel(parent, b);
  // The label's pointer is not handed back, so a screen that changes the label later calls the two
  // halves itself.
  return button;
}

}  // namespace screenparts
