#pragma once
// Builders for the meshes the game makes at run time. All follow one winding rule: a triangle
// (a, b, c) is clockwise seen from its front and its normal is cross(b - a, c - a), so the meshes
// read the same in our left-handed, y-up world as the numbers the level data assumes.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // A width x depth quad in the XZ plane, centred on the origin, facing +y; UVs 0..1 along x and z.
  static std::shared_ptr<Mesh> Plane(glm::vec2 size, std::string name = "Plane");
  // A width x height quad in the XY plane, centred, facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> Quad(glm::vec2 size, std::string name = "Quad");
  // An axis-aligned box centred on the origin with flat faces (24 vertices).
  static std::shared_ptr<Mesh> Box(glm::vec3 size, std::string name = "Box");
  // A flat annulus in the XZ plane facing +y between the two radii.
  static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments, std::string name = "Ring");
  // A UV sphere; rings >= 2 and segments >= 3 are enforced.
  static std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments, std::string name = "Sphere");
  // A flat arrow in the XZ plane facing +y, pointing along +z from the origin: a shaft of the given
  // width and a head of headLength x headWidth; the total length is `length`.
  static std::shared_ptr<Mesh> Arrow(float length, float shaftWidth, float headLength, float headWidth,
                                     std::string name = "Arrow");
};

}  // namespace engine
