/*
 * Records a moving point as timestamped positions and turns them into a flat strip of triangles.
 * Update adds, closes and expires points; BuildMesh only reads them, adding the live head as a
 * temporary last point. Both should be given times from the same clock, since age is now minus
 * birth.
 */
#include "engine/render/Trail.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

// Each trail starts with its own material; alpha blending is needed for the fade, which lives in
// the vertex alpha.
Trail::Trail() {
  auto material = std::make_shared<Material>();
  material->name = "Trail";
  material->shader = ShaderKind::Unlit;
  material->blend = BlendMode::Alpha;
  material_ = std::move(material);
}

void Trail::SetEmitting(bool emitting) {
  emitting_ = emitting;
}

void Trail::Clear() {
  points_.clear();
  hasHead_ = false;
}

void Trail::Detach() {
  emitting_ = false;
  autoDestruct_ = true;
}

// Points are stored oldest first, so checking the front is enough. With a Time() of 0 even a point
// added at now is dropped.
void Trail::Expire(double now) {
  while (!points_.empty() && now - points_.front().birth >= time_) points_.pop_front();
}

void Trail::Update(glm::vec3 worldPosition, double now) {
  if (emitting_) {
    if (points_.empty()) {
      points_.push_back({worldPosition, now});
    } else if (glm::distance(points_.back().position, worldPosition) >= minVertexDistance_) {
      points_.push_back({worldPosition, now});
    }
    // Follows every emitting update, including moves too short to record.
    head_ = {worldPosition, now};
    hasHead_ = true;
  } else if (hasHead_ && !points_.empty() && glm::distance(points_.back().position, head_.position) > 1e-6f) {
    // Keep the last position the emitter reached so the ribbon ends where it stopped.
    points_.push_back(head_);
  }
  // Cleared after the closing point is added, so that point is added only once.
  if (!emitting_) hasHead_ = false;
  Expire(now);
  if (points_.empty()) hasHead_ = false;
}

glm::vec4 Trail::ColorAt(std::size_t index, double now) const {
  if (index >= points_.size() || time_ <= 0) return glm::vec4(0);
  const float age = static_cast<float>(std::clamp((now - points_[index].birth) / time_, 0.0, 1.0));
  glm::vec4 c = startColor_ + (endColor_ - startColor_) * age;
  // With white colours and Time() 1, a point born at 0.2 has age 0.3 and alpha 0.7 at 0.5.
  c.a *= 1 - age;
  return c;
}

const Mesh& Trail::BuildMesh(double now) {
  positions_.clear();
  births_.clear();
  for (const auto& p : points_) positions_.push_back(p.position), births_.push_back(p.birth);
  if (emitting_ && hasHead_ && !points_.empty() && glm::distance(points_.back().position, head_.position) > 1e-6f)
    positions_.push_back(head_.position), births_.push_back(head_.birth);
  mesh_.Rebuild([&](std::vector<glm::vec3>& vertices, std::vector<glm::vec3>& normals, std::vector<glm::vec2>& uvs,
                    std::vector<glm::vec4>& colors, std::vector<std::uint32_t>& triangles) {
    const std::size_t n = positions_.size();
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
      // Walk head first so the strip's UV u runs 0 at the head to 1 at the tail.
      const std::size_t k = n - 1 - i;
      // The direction spans both neighbours, which smooths the joints; an end point stands in for
      // its missing neighbour. With n = 4, i = 0 gives k = 3 and uses points 3 and 2.
      const glm::vec3 prev = positions_[k == n - 1 ? k : k + 1];
      const glm::vec3 next = positions_[k == 0 ? k : k - 1];
      glm::vec3 along = prev - next;
      // Coincident neighbours have no direction, and normalizing a zero vector would give NaN.
      if (glm::length(along) < 1e-6f) along = glm::vec3(1, 0, 0);
      glm::vec3 side = glm::cross(facing_, glm::normalize(along));
      // Movement along the facing normal makes the cross product vanish, so a fixed side is used.
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
      const float age = time_ > 0 ? static_cast<float>(std::clamp((now - births_[k]) / time_, 0.0, 1.0)) : 1.0f;
      const float width = startWidth_ + (endWidth_ - startWidth_) * age;
      glm::vec4 color = startColor_ + (endColor_ - startColor_) * age;
      color.a *= 1 - age;
      // Spaced by point index, not by distance; n is at least 2 here, so the divisor is not zero.
      const float u = static_cast<float>(i) / static_cast<float>(n - 1);
      vertices.push_back(positions_[k] - side * (width / 2));
      vertices.push_back(positions_[k] + side * (width / 2));
      colors.insert(colors.end(), {color, color});
      uvs.insert(uvs.end(), {{u, 0}, {u, 1}});
      normals.insert(normals.end(), {facing_, facing_});
      if (i + 1 < n) {
        const auto b = static_cast<std::uint32_t>(2 * i);
        // Two triangles join this vertex pair to the next: i = 1 gives 2, 3, 5 and 2, 5, 4.
        triangles.insert(triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
      }
    }
  });
  return mesh_;
}

}  // namespace engine
