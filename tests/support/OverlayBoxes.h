// Finding the game's objects by path ("Canvas/CoinTotal/CoinIcon") and the screen
// rectangles of overlay elements, for the tests that check where the screens draw.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace overlay_boxes {

// A rectangle in screen pixels (origin bottom-left).
struct Box {
  engine::Vec2 min{0.0f}, max{0.0f};
  bool Overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  bool Inside(const Box& o) const {
    return min.x >= o.min.x && max.x <= o.max.x && min.y >= o.min.y && max.y <= o.max.y;
  }
  engine::Vec2 Centre() const { return (min + max) * 0.5f; }
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
}

// The object at `path`: a root by name, then child by child. A missing one fails the test.
inline engine::SceneObject* Find(const std::string& path) {
  std::size_t start = path.find('/');
  engine::SceneObject* object = engine::Engine::Current().GetScene().Find(path.substr(0, start));
  while (object != nullptr && start != std::string::npos) {
    const std::size_t next = path.find('/', start + 1);
    engine::Transform* child = object->GetTransform().Find(path.substr(start + 1, next - start - 1));
    object = child != nullptr ? &child->Object() : nullptr;
    start = next;
  }
  EXPECT_NE(object, nullptr) << path;
  return object;
}

// The screen rectangle of the overlay element at `path` (empty when it is missing).
inline Box BoxOf(const std::string& path) {
  engine::SceneObject* object = Find(path);
  if (object == nullptr) return {};
  const auto corners = object->GetComponent<engine::RectTransform>()->WorldCorners();
  return {engine::Vec2(corners[0]), engine::Vec2(corners[2])};
}

// A colour written as 0xrrggbb.
inline engine::Color Hex(unsigned rgb) {
  return engine::Color{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

}  // namespace overlay_boxes
