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

// Values written straight into the text, as Json::dump would write them.
using Serializer = nlohmann::detail::serializer<Json>;

void writeObject(std::string& out, Serializer& json, GameObject& o, int depth) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  // Appended piece by piece: a recording's state check runs this over the
  // whole scene, and temporaries are most of its cost.
  out += "object ";
  out += Json(o.name).dump();
  out += " #";
  out += o.id;
  out += o.activeSelf() ? " active layer " : " inactive layer ";
  out += std::to_string(o.layer);
  out += " pose";
  const Transform& t = o.transform();
  bits(out, &t.localPosition.x, 3);
  bits(out, &t.localRotation.x, 4);
  bits(out, &t.localScale.x, 3);
  out += "\n";
  for (const auto& c : o.components()) {
    out.append(static_cast<size_t>(depth) * 2 + 2, ' ');
    out += c->type()->name;
    if (!c->enabled()) out += " (disabled)";
    for (const TypeInfo* type = c->type(); type; type = type->base) {
      void* self = type->self(c.get());
      for (const FieldInfo& f : type->fields) {
        Json value;
        if (!readFieldValue(f, self, value)) continue;
        out += ' ';
        out += f.name;
        out += '=';
        json.dump(value, false, false, 0);
      }
    }
    out += "\n";
  }
  for (GameObject* child : o.children()) writeObject(out, json, *child, depth + 1);
}

}  // namespace

namespace {

void writeState(std::string& out, Scene& scene) {
  out += "frame " + std::to_string(scene.time().frameCount) + " time";
  bits(out, &scene.time().time, 1);
  Random copy = scene.random();
  out += " random " + std::to_string(copy.next()) + "\n";
  Serializer json(nlohmann::detail::output_adapter<char>(out), ' ');
  for (GameObject* root : scene.roots()) writeObject(out, json, *root, 0);
}

}  // namespace

std::string sceneStateText(Scene& scene) {
  std::string out;
  writeState(out, scene);
  return out;
}

uint64_t sceneStateHash(Scene& scene) {
  // One text kept from call to call: the lesson's is 400 kB.
  thread_local std::string text;
  text.clear();
  writeState(text, scene);
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace exhibit
