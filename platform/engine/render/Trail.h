#pragma once
// A ribbon trail: the path of a moving point over the last `Time()` seconds, drawn as a strip whose
// width and colour run from the head (newest point) to the tail, fading out as points age.
//
// The owner calls Update(worldPosition, now) once a frame. While emitting, a new point is added when
// the head has moved at least MinVertexDistance(); points older than Time() are dropped. Detach()
// stops emitting and marks the trail to be destroyed once the last point has faded (Finished()), the
// way a ball leaves its old trail behind at a portal.

#include <deque>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct TrailPoint {
  glm::vec3 position;
  double birth;
};

class Trail {
 public:
  Trail();

  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds > 0 ? seconds : 0; }
  float StartWidth() const { return startWidth_; }
  float EndWidth() const { return endWidth_; }
  void SetWidths(float start, float end) { startWidth_ = start, endWidth_ = end; }
  glm::vec4 StartColor() const { return startColor_; }
  glm::vec4 EndColor() const { return endColor_; }
  void SetColors(glm::vec4 start, glm::vec4 end) { startColor_ = start, endColor_ = end; }
  float MinVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  // The ribbon lies across this normal (the floor's up by default) rather than facing the camera.
  void SetFacing(glm::vec3 normal) { facing_ = normal; }

  bool Emitting() const { return emitting_; }
  void SetEmitting(bool emitting);
  bool AutoDestruct() const { return autoDestruct_; }
  void SetAutoDestruct(bool value) { autoDestruct_ = value; }

  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // Drops every point; the next Update starts a fresh ribbon at the current position.
  void Clear();
  // Stops emitting and destroys the trail once it has faded out.
  void Detach();
  // True when the trail was detached (or auto-destructs) and no point is left.
  bool Finished() const { return autoDestruct_ && points_.empty(); }

  void Update(glm::vec3 worldPosition, double now);

  const std::deque<TrailPoint>& Points() const { return points_; }
  // Alpha-scaled colour of a point: the colour gradient times (1 - age / Time()).
  glm::vec4 ColorAt(std::size_t index, double now) const;
  // The ribbon in world space (two vertices per point, head first, vertex colours set). Empty under
  // two points.
  const Mesh& BuildMesh(double now);

 private:
  void Expire(double now);

  float time_ = 0.5f;
  float startWidth_ = 0.5f;
  float endWidth_ = 0.0f;
  glm::vec4 startColor_{1, 1, 1, 1};
  glm::vec4 endColor_{1, 1, 1, 1};
  float minVertexDistance_ = 0.05f;
  glm::vec3 facing_{0, 1, 0};
  bool emitting_ = true;
  bool autoDestruct_ = false;
  std::shared_ptr<Material> material_;
  std::deque<TrailPoint> points_;  // oldest first
  // The live head follows the emitter between recorded points so the ribbon never lags behind it.
  bool hasHead_ = false;
  TrailPoint head_{};
  Mesh mesh_{"Trail"};
  // Scratch for BuildMesh, kept so a trail rebuilt every frame does not allocate.
  std::vector<glm::vec3> positions_;
  std::vector<double> births_;
};

}  // namespace engine
