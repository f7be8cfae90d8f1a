/*
 * Holds a material's shader as a name plus a pointer that may be null, works out its draw queue,
 * and converts its registered fields to and from JSON. The setters in describe validate a value
 * before they change the material, and materialJson walks the same registered fields to write them
 * out.
 */
#include "engine/render/material.h"

#include "engine/core/scene.h"
#include "engine/render/shader.h"

namespace exhibit {

Material::Material() { setType(TypeOf<Material>::info); }

// Both materials point at the same shader. The suffix is added on each copy, so a copy of "Gear
// (Instance)" is named "Gear (Instance) (Instance)".
Material::Material(const Material& other)
    : Asset(other), color(other.color), shader_(other.shader_), shaderName_(other.shaderName_),
      renderQueue_(other.renderQueue_) {
  name = other.name + kInstanceSuffix;
}

void Material::setShader(Shader* shader) {
  shader_ = shader;
  if (shader) shaderName_ = shader->name;
}

void Material::setShaderName(const std::string& name, Shader* found) {
  shaderName_ = name;
  shader_ = found;
}

int Material::renderQueue() const {
  // Zero is a queue of its own, so only a negative value defers to the shader: -1 with a shader at
  // 3000 gives 3000, while 0 stays 0.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue : Shader::kGeometryQueue;
}

Json materialJson(const Material* material) {
  if (!material) return nullptr;
  Json out = Json::object();
  const TypeInfo* type = material->type() ? material->type() : TypeOf<Material>::info;
  for (const FieldInfo& f : type->fields) {
    // A getter wins over direct member access, and a field with neither is left out. The
    // const_cast only serves to obtain the address; the value is read from there into the JSON.
    if (f.get) out[f.name] = f.get(material);
    else if (f.address) f.type->read(f.address(const_cast<Material*>(material)), out[f.name]);
  }
  return out;
}

void Material::describe(TypeBuilder<Material>& t) {
  t.name("engine.Material")
      .property("name", [](const Material& m) { return Json(m.name); })
          .about("the asset name")
      .property(
          "shader", [](const Material& m) { return Json(m.shaderName()); },
          [](Material& m, const Json& v, ValueIo& io) {
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
              io.error("expected a shader name as text, such as \"Standard\"");
              return false;
            }
            // A name the application lacks is allowed: the material keeps it
            // and counts its shader as missing.
            Asset* found = io.assets() ? io.assets()->find(Shader::kKind, v.get<std::string>()) : nullptr;
            // The cast gives null both when nothing was found and when the asset is not a Shader;
            // either way the name is kept and the shader counts as missing.
            m.setShaderName(v.get<std::string>(), dynamic_cast<Shader*>(found));
            return true;
          },
          true)
          .about("a shader name; one the `shaders` table does not list is a shader the application lacks: the material keeps the name (`shaderName()`) with no shader...")
      .property("shaderMissing", [](const Material& m) { return Json(m.shaderMissing()); })
          .about("true when the shader named was not found (the material keeps it as written)")
      .property(
          "renderQueue", [](const Material& m) { return Json(m.renderQueue()); },
          [](Material& m, const Json& v, ValueIo& io) {
            int q = 0;
            // Parsed into a local, so a failed read leaves the material's queue as it was.
            if (!ValueTraits<int>::type().write(&q, v, io)) return false;
            // Loaded values are refused rather than clamped: 6000 is an error here, while a direct
            // setRenderQueue(6000) stores 5000.
            if (q < -1 || q > Material::kMaxRenderQueue) {
              io.error("expected a render queue from 0 to 5000, or -1 for the shader's queue");
              return false;
            }
            m.setRenderQueue(q);
            return true;
          },
          true)
          .about("0 to 5000; -1 takes the shader's queue (2000 without a shader). `setRenderQueue` keeps a value within -1..5000")
      .field<&Material::color>("color")
          .about("the main colour, [r, g, b, a]");
}

}  // namespace exhibit
