/*
 * Converts an object's position to pixels for tools and scenarios that touch it. screenPointOf
 * takes the centre of the object's UI rect when there is one and otherwise projects its world
 * position through worldToScreen. That goes to the installed conversion function, or to a plain
 * perspective projection built from reflected camera fields when none is installed. Component
 * fields are read by name through the type registry, so no camera or UI header is needed here.
 */
#include "engine/data/screen_point.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {

// A function-local static is initialised on first use, so setWorldToScreen may be called during
// static initialisation of another translation unit.
WorldToScreenFn& installed() {
  static WorldToScreenFn fn = nullptr;
  return fn;
}

// Prefers the field's getter and otherwise reads the value at its address inside the type that
// declares it. Returns false and leaves `out` alone when the type has no such field.
bool readField(const Component& c, const char* name, Json& out) {
  const TypeInfo* type = c.type();
  const FieldInfo* f = type->findField(name);
  if (!f) return false;
  void* self = type->ownerOf(f)->self(const_cast<Component*>(static_cast<const Component*>(&c)));
  if (f->get) out = f->get(self);
  else f->type->read(f->address(self), out);
  return true;
}

bool fallbackWorldToScreen(Scene& scene, const glm::vec3& world, glm::vec3& screen) {
  const TypeInfo* cameraType = Registry::global().find("engine.Camera");
  if (!cameraType) return false;
  for (Component* c : scene.findAll(*cameraType)) {
    Json main, fov;
    if (!c->isActiveAndEnabled() || !readField(*c, "main", main) || main != true) continue;
    float fieldOfView = readField(*c, "fieldOfView", fov) && fov.is_number() ? fov.get<float>() : 60.0f;
    const Transform& t = c->transform();
    // The inverse rotation brings the offset into camera space, where positive z lies in front of
    // the camera.
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const glm::vec2 size = glm::vec2(scene.settings().screen);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Both values are divisors below, so a point level with the camera plane has no projection.
    if (std::abs(local.z) < 1e-6f || tanHalf <= 0.0f) return false;
    float ndcY = local.y / (local.z * tanHalf);
    float ndcX = local.x / (local.z * tanHalf * (size.x / size.y));
    // Maps -1..1 to 0..size. With a 60 degree view, tanHalf is about 0.577, so local (0, 1, 10)
    // gives ndcY 0.173 and, on a screen 1080 high, y of about 633. A point behind the camera still
    // yields true with a negative z, which callers must test.
    screen = {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z};
    return true;
  }
  return false;
}

}  // namespace

void setWorldToScreen(WorldToScreenFn fn) { installed() = fn; }

bool worldToScreen(Scene& scene, const glm::vec3& world, glm::vec3& screen) {
  return installed() ? installed()(scene, world, screen) : fallbackWorldToScreen(scene, world, screen);
}

bool screenPointOf(Scene& scene, const GameObject& object, glm::vec2& out, std::string& why) {
  if (const TypeInfo* rectType = Registry::global().find("engine.UiRect"))
    if (Component* rect = object.getComponent(*rectType)) {
      // The object's world position is the rect's pivot point; the centre
      // lies (0.5 - pivot) of the (scaled) size away from it.
      Json size, pivot;
      // These stand in for a field that is missing or not a pair.
      glm::vec2 s{100.0f, 30.0f}, p{0.5f, 0.5f};
      if (readField(*rect, "size", size) && size.is_array() && size.size() == 2) s = {size[0].get<float>(), size[1].get<float>()};
      if (readField(*rect, "pivot", pivot) && pivot.is_array() && pivot.size() == 2) p = {pivot[0].get<float>(), pivot[1].get<float>()};
      const glm::vec3 world = object.transform().position();
      const glm::vec3 scale = object.transform().lossyScale();
      // With pivot (0, 0), size (100, 30) and scale 1, the centre is the position plus (50, 15).
      out = glm::vec2(world) + (glm::vec2(0.5f) - p) * s * glm::vec2(scale);
      return true;
    }
  glm::vec3 screen;
  if (!worldToScreen(scene, object.transform().position(), screen)) {
    why = "no main camera sees '" + object.name + "' (give a camera \"main\": true)";
    return false;
  }
  if (screen.z <= 0.0f) {
    why = "'" + object.name + "' is behind the main camera";
    return false;
  }
  out = glm::vec2(screen);
  return true;
}

}  // namespace exhibit
