#pragma once
// A mesh built at run time: positions, normals, UVs, optional vertex colours and a triangle list.
// Meshes are shared between renderers (std::shared_ptr). Every edit bumps Version(), which is how a
// GPU backend knows to upload the data again; Id() is unique for the process so a cache keyed by it
// never confuses a new mesh with a freed one at the same address.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Mesh {
 public:
  explicit Mesh(std::string name = {});

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  const std::vector<glm::vec4>& Colors() const { return colors_; }
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }

  // Replacing the vertices drops normals, UVs and colours of a different length.
  void SetVertices(std::vector<glm::vec3> vertices);
  void SetNormals(std::vector<glm::vec3> normals);
  void SetUvs(std::vector<glm::vec2> uvs);
  void SetColors(std::vector<glm::vec4> colors);
  // Indices past the vertex count are a programming error (std::invalid_argument).
  void SetTriangles(std::vector<std::uint32_t> triangles);
  // Refills the mesh in place: `edit(vertices, normals, uvs, colors, triangles)` gets the arrays
  // emptied but with their storage kept, so a mesh rebuilt every frame (a trail) stops allocating.
  // Checked afterwards as the setters check.
  template <typename Edit>
  void Rebuild(Edit&& edit) {
    vertices_.clear(), normals_.clear(), uvs_.clear(), colors_.clear(), triangles_.clear();
    edit(vertices_, normals_, uvs_, colors_, triangles_);
    CheckRebuilt();
    Touch();
  }
  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  void Clear();

  bool Empty() const { return triangles_.empty(); }
  // Axis-aligned bounds of the vertices (zero when empty).
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;

 private:
  void Touch() { ++version_; }
  void UpdateBounds() const;
  void CheckTriangles(const std::vector<std::uint32_t>& triangles) const;
  void CheckRebuilt();

  std::string name_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colors_;
  std::vector<std::uint32_t> triangles_;
  // Bounds are asked for every frame (blended meshes sort by distance) but change only with edits.
  mutable std::uint64_t boundsVersion_ = 0;
  mutable glm::vec3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace engine
