#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/service.h"
#include "engine/core/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace exhibit {

class MeshAsset;

// Common base of mesh and skinned mesh renderers: a mesh and material slots.
//
// sharedMaterials() are the slots as they are: usually shared assets, which
// every renderer using them sees change. materials() gives the renderer its
// own copy of each shared material on first access ("NAME (Instance)") and
// puts the copies in the slots; later calls return the same copies.
// Assigning a shared material to a slot again makes the next materials() copy
// that one. Copies, like the shared assets, live as long as the scene
// (MaterialCopies keeps them), so a copy handed to another renderer or to a
// component field stays valid after its renderer is destroyed.
//
// The scene's "mesh" is a primitive's name or "@Name" of a model in the
// "meshes" table; a model leaves `mesh` at None and sets `meshAsset`.
class Renderer : public Component {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::None;
  MeshAsset* meshAsset = nullptr;

  const std::vector<Material*>& sharedMaterials() const { return slots_; }
  void setSharedMaterials(std::vector<Material*> materials) { slots_ = std::move(materials); }
  // Slot 0; setting it on a renderer without slots gives it one.
  Material* sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }
  void setSharedMaterial(Material* material);

  const std::vector<Material*>& materials();
  Material* material();
  // The renderer's own copy for `slot`, made now if needed (null for an empty slot).
  Material* materialInstance(size_t slot);
  // Whether `material` is one of this renderer's own copies.
  bool ownsMaterial(const Material* material) const;

  static void describe(TypeBuilder<Renderer>& t);

 private:
  std::vector<Material*> slots_;
  std::vector<Material*> instances_;  // the copies made for this renderer
};

// Owns every per-renderer material copy of a scene until the scene goes.
class MaterialCopies : public SceneService {
 public:
  Material* adopt(std::unique_ptr<Material> copy) {
    copies_.push_back(std::move(copy));
    return copies_.back().get();
  }

 private:
  std::vector<std::unique_ptr<Material>> copies_;
};

class MeshRenderer : public Renderer {
 public:
  static void describe(TypeBuilder<MeshRenderer>& t);
};

// Drawn from a skinned mesh; for the engine it is a renderer like any other.
class SkinnedMeshRenderer : public Renderer {
 public:
  static void describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace exhibit
