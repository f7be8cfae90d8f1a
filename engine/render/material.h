#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Shader;

// Surface description shared by renderers: a shader (by name), a colour and
// a render queue. Materials listed under "materials" are shared assets; a
// renderer's own copies are made by the copy constructor (Renderer::materials).
class Material : public Asset {
 public:
  static constexpr const char* kKind = "materials";
  static constexpr const char* kDefaultShader = "Standard";
  static constexpr const char* kInstanceSuffix = " (Instance)";

  Material();
  // A copy with the same shader, colour and queue, named "NAME (Instance)".
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  glm::vec4 color{1.0f};

  // The application's shader, or null when the application lacks the shader
  // this material names (the name is kept).
  Shader* shader() const { return shader_; }
  const std::string& shaderName() const { return shaderName_; }
  bool shaderMissing() const { return shader_ == nullptr; }
  // Binds an application shader (null leaves the name and marks it missing).
  void setShader(Shader* shader);
  // Names a shader; `found` is the application's shader of that name or null.
  void setShaderName(const std::string& name, Shader* found);

  // The queue the material draws in: its own, or its shader's when it has
  // none of its own (-1). A material without a shader draws in the geometry queue.
  int renderQueue() const;
  int ownRenderQueue() const { return renderQueue_; }
  // Kept within -1..5000, the range of render queues.
  void setRenderQueue(int queue) { renderQueue_ = queue < -1 ? -1 : queue > kMaxRenderQueue ? kMaxRenderQueue : queue; }
  static constexpr int kMaxRenderQueue = 5000;

  static void describe(TypeBuilder<Material>& t);

 private:
  Shader* shader_ = nullptr;
  std::string shaderName_ = kDefaultShader;
  int renderQueue_ = -1;
};

// The fields of a material as paths read them: {"name", "shader", "renderQueue", "color"}.
Json materialJson(const Material* material);

}  // namespace exhibit
