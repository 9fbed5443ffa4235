#pragma once
// Gathers vertices and triangles for a procedural mesh. Triangle() keeps the engine's winding rule
// (cross(b - a, c - a) is the front face's normal) by turning any triangle whose face disagrees with
// its vertex normals, so the shape code only has to get the normals right.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace BW::Screen {

class MeshAssembly {
 public:
  // UV from the plan position, centred on the cell.
  std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
    return Vertex(position, normal, {position.x + 0.5f, position.z + 0.5f});
  }
  std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices_.push_back(position);
    normals_.push_back(glm::normalize(normal));
    uvs_.push_back(uv);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    if (glm::dot(face, normals_[a] + normals_[b] + normals_[c]) < 0) std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
  }
  // Copies a whole mesh in under a transform.
  void Add(const engine::Mesh& part, const glm::mat4& transform = glm::mat4(1)) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < part.Vertices().size(); ++i)
      Vertex(glm::vec3(transform * glm::vec4(part.Vertices()[i], 1)),
             i < part.Normals().size() ? normalMatrix * part.Normals()[i] : glm::vec3(0, 1, 0),
             i < part.Uvs().size() ? part.Uvs()[i] : glm::vec2(0));
    const auto& t = part.Triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) Triangle(first + t[i], first + t[i + 1], first + t[i + 2]);
  }
  std::size_t VertexCount() const { return vertices_.size(); }

  std::shared_ptr<engine::Mesh> Finish(std::string name) {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(vertices_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetUvs(std::move(uvs_));
    mesh->SetTriangles(std::move(triangles_));
    return mesh;
  }

 private:
  std::vector<glm::vec3> vertices_, normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::uint32_t> triangles_;
};

}  // namespace BW::Screen
