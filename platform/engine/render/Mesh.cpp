/*
 * Stores mesh geometry and keeps its arrays consistent as they are replaced. Edits to the geometry
 * end in Touch(), whose version bump also makes the cached bounds stale. Set vertices first:
 * triangle indices are checked against the current vertex count, and attributes of another length
 * are dropped when vertices change.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace engine {

namespace {
std::uint64_t NextMeshId() {
  // Ids start at 1, and the atomic increment keeps them distinct even when meshes are created on
  // several threads.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) {}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  // Attributes of equal length survive, so moving the vertices keeps the old normals until
  // RecalculateNormals is called.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uvs_.size() != vertices_.size()) uvs_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  for (auto index : triangles_)
    if (index >= vertices_.size()) {
      // One stale index drops the whole list: going from 4 vertices to 3 clears a quad that uses
      // index 3. The break is required, as clearing invalidates the loop's iterators.
      triangles_.clear();
      break;
    }
  Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
  colors_ = std::move(colors);
  Touch();
}

void Mesh::CheckTriangles(const std::vector<std::uint32_t>& triangles) const {
  if (triangles.size() % 3 != 0) throw std::invalid_argument("Mesh '" + name_ + "': index count is not a multiple of 3");
  for (auto index : triangles)
    if (index >= vertices_.size())
      throw std::invalid_argument("Mesh '" + name_ + "': triangle index " + std::to_string(index) + " is past the " +
                                  std::to_string(vertices_.size()) + " vertices");
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
  // Checked before the move, so a throw leaves the old triangles and version in place.
  CheckTriangles(triangles);
  triangles_ = std::move(triangles);
  Touch();
}

// Runs after Rebuild's callback has written straight into the arrays, bypassing the setters'
// checks.
void Mesh::CheckRebuilt() {
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uvs_.size() != vertices_.size()) uvs_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  try {
    CheckTriangles(triangles_);
  } catch (...) {
    triangles_.clear();  // a mesh that fails its check draws nothing rather than past its vertices
    // The rethrow skips Rebuild's own Touch(), so the version must be bumped here for the emptied
    // mesh to be noticed.
    Touch();
    throw;
  }
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0));
  // Written as i + 2 < size because size - 2 would wrap round for an empty list.
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Not normalised: the cross product's length weights each face by its area.
    const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (auto& n : normals) {
    const float length = glm::length(n);
    // A vertex used by no triangle, or only by zero-area ones, has a zero sum; it gets straight up
    // instead of a division by zero.
    n = length > 0 ? n / length : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(normals);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
  Touch();
}

void Mesh::UpdateBounds() const {
  // The cached version starts at 0 and the mesh's at 1, so the first call computes.
  if (boundsVersion_ == version_) return;
  boundsVersion_ = version_;
  // Seeded from a real vertex: starting at zero would stretch a mesh spanning x 2 to 5 back to the
  // origin.
  boundsMin_ = boundsMax_ = vertices_.empty() ? glm::vec3(0) : vertices_.front();
  for (const auto& v : vertices_) boundsMin_ = glm::min(boundsMin_, v), boundsMax_ = glm::max(boundsMax_, v);
}

glm::vec3 Mesh::BoundsMin() const {
  UpdateBounds();
  return boundsMin_;
}

glm::vec3 Mesh::BoundsMax() const {
  UpdateBounds();
  return boundsMax_;
}

}  // namespace engine
