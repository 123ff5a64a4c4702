#pragma once
// The bell's outline for the physics engine: under the shape name "Bell", the fixtures of the 90 x 90 bell image,
// in content units about the image's centre (y down): a wide rim at the bottom, the crown a little left of centre.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "eng.h"

namespace BellPhysics {

// Outlines by shape name. The engine gives all the fixtures of one body one material, so the fixtures of a shape
// are its polygons, sharing density, friction, bounce and collision filter.
class OutlineTable {
 public:
  explicit OutlineTable(std::map<std::string, eng::physics::BodyDef> shapes) : shapes_(std::move(shapes)) {}
  // The shape's fixtures, ready to be given to eng::physics::addBody; nothing for a name the table does not hold.
  std::optional<eng::physics::BodyDef> get(const std::string& shape) const;

 private:
  std::map<std::string, eng::physics::BodyDef> shapes_;
};

// Builds the table, every coordinate of every polygon multiplied by the scale once; the other properties are not
// scaled.
OutlineTable physicsData(float scale = 1);

}  // namespace BellPhysics
