#include "player/tools/scene_state.h"

#include <cstring>

#include "engine/core/scene.h"
#include "engine/core/type_info.h"

namespace exhibit {

bool readFieldValue(const FieldInfo& f, void* self, Json& out) {
  if (f.get) out = f.get(self);
  else if (f.address && f.type && f.type->read) f.type->read(f.address(self), out);
  else return false;
  return true;
}

std::string hexText(uint64_t value, bool padded) {
  // Digits by hand: the hash is written the same on every platform.
  static const char digits[] = "0123456789abcdef";
  char text[16];
  int n = 0;
  do {
    text[15 - n++] = digits[value & 15];
    value >>= 4;
  } while (value != 0 || (padded && n < 16));
  return std::string(text + 16 - n, static_cast<size_t>(n));
}

namespace {

template <class T>
void bits(std::string& out, const T* values, size_t count) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  for (size_t i = 0; i < count; ++i) {
    uint64_t b = 0;
    std::memcpy(&b, &values[i], sizeof(T));
    out += ' ';
    out += hexText(b, false);
  }
}

void writeObject(std::string& out, GameObject& o, int depth) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += "object " + Json(o.name).dump() + " #" + o.id() + (o.activeSelf() ? " active" : " inactive") + " layer " +
         std::to_string(o.layer) + " pose";
  const Transform& t = o.transform();
  bits(out, &t.localPosition.x, 3);
  bits(out, &t.localRotation.x, 4);
  bits(out, &t.localScale.x, 3);
  out += "\n";
  for (const auto& c : o.components()) {
    out.append(static_cast<size_t>(depth) * 2 + 2, ' ');
    out += c->type()->name + (c->enabled() ? "" : " (disabled)");
    for (const TypeInfo* type = c->type(); type; type = type->base) {
      void* self = type->self(c.get());
      for (const FieldInfo& f : type->fields) {
        Json value;
        if (!readFieldValue(f, self, value)) continue;
        out += " " + f.name + "=" + value.dump();
      }
    }
    out += "\n";
  }
  for (GameObject* child : o.children()) writeObject(out, *child, depth + 1);
}

}  // namespace

std::string sceneStateText(Scene& scene) {
  std::string out = "frame " + std::to_string(scene.time().frameCount) + " time";
  bits(out, &scene.time().time, 1);
  Random copy = scene.random();
  out += " random " + std::to_string(copy.next()) + "\n";
  for (GameObject* root : scene.roots()) writeObject(out, *root, 0);
  return out;
}

uint64_t sceneStateHash(Scene& scene) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : sceneStateText(scene)) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace exhibit
