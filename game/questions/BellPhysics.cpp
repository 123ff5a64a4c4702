// The bell's outline: one fixture, five corners, for the 90 x 90 bell image.

#include "questions/BellPhysics.h"

namespace BellPhysics {

std::optional<eng::physics::BodyDef> OutlineTable::get(const std::string& shape) const {
  const auto it = shapes_.find(shape);
  if (it == shapes_.end()) return std::nullopt;
  return it->second;
}

OutlineTable physicsData(float scale) {
  eng::physics::BodyDef bell{
      .type = eng::physics::BodyType::Dynamic,
      .density = 0.8f,
      .friction = 0.4f,
      .bounce = 0.1f,
      .categoryBits = 1,
      .maskBits = 65535,  // collides with everything
      .polygons = {{{-42.5f, 40.5f}, {-27.5f, -18.5f}, {-2.5f, -45.5f}, {23.5f, -27.5f}, {41.5f, 40.5f}}},
  };
  for (auto& polygon : bell.polygons) {
    for (eng::Point& p : polygon) {
      p.x *= scale;
      p.y *= scale;
    }
  }
  return OutlineTable({{"Bell", bell}});
}

}  // namespace BellPhysics
