/*
 * Keeps a renderer's material slots and exposes them, with its mesh, to scene data as properties.
 * A slot starts with whatever material was assigned; materialInstance swaps in a private copy,
 * recorded in instances_, when code or an edit asks for one. Scene input goes through
 * writeMaterials, which resolves each element with resolveMaterial or, for an object, edits the
 * slot's copy with editMaterial, and installs the resulting slots at the end. The scene's
 * MaterialCopies service owns the copies, so the pointers in slots_ and instances_ own nothing.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/render/mesh_asset.h"

namespace exhibit {

void Renderer::setSharedMaterial(Material* material) {
  // Only slot 0 changes; further slots keep their materials.
  if (slots_.empty()) slots_.push_back(material);
  else slots_[0] = material;
}

bool Renderer::ownsMaterial(const Material* material) const {
  // Searches instances_ rather than slots_, so a copy that has left its slot still counts as owned
  // and is not copied again when assigned back.
  return material && std::find(instances_.begin(), instances_.end(), material) != instances_.end();
}

Material* Renderer::materialInstance(size_t slot) {
  if (slot >= slots_.size() || !slots_[slot]) return nullptr;
  // Ownership is tested slot by slot: if two slots hold the same shared material, the second still
  // holds the original when its turn comes and gets a copy of its own.
  if (!ownsMaterial(slots_[slot])) {
    // Every scene gets MaterialCopies from the registry's services.
    Material* copy = scene().service<MaterialCopies>()->adopt(std::make_unique<Material>(*slots_[slot]));
    instances_.push_back(copy);
    slots_[slot] = copy;
  }
  return slots_[slot];
}

const std::vector<Material*>& Renderer::materials() {
  // Copying replaces pointers in place and never resizes slots_, so the loop bound holds; empty
  // slots stay null.
  for (size_t i = 0; i < slots_.size(); ++i) materialInstance(i);
  return slots_;
}

Material* Renderer::material() {
  // Makes the copies for all slots, not just for slot 0.
  materials();
  return sharedMaterial();
}

namespace {

// "@Name": one of the renderer's own copies, else a shared material asset.
bool resolveMaterial(const Renderer& r, const Json& in, ValueIo& io, Material*& out) {
  if (in.is_null()) {
    out = nullptr;
    return true;
  }
  // A lone "@" carries no name and falls through to the general asset writer.
  if (in.is_string() && in.get_ref<const std::string&>().size() > 1 && in.get_ref<const std::string&>()[0] == '@') {
    std::string name = in.get<std::string>().substr(1);
    // Own copies are tried before assets, so a name read from a copied slot leads back to that
    // copy.
    for (Material* m : r.sharedMaterials())
      if (m && r.ownsMaterial(m) && m->name == name) {
        out = m;
        return true;
      }
  }
  return ValueTraits<Material*>::type().write(&out, in, io);
}

// Writes the settable members of `fields` into `m` (an edit made through
// `materials`, as code editing renderer.materials[i] would).
bool editMaterial(Material& m, const Json& fields, ValueIo& io) {
  const TypeInfo& type = *TypeOf<Material>::info;
  std::string base = io.path;
  bool ok = true;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* f = type.findField(it.key());
    // Errors reported while this member is handled carry its path; the caller's path is restored
    // before returning.
    io.path = detail::childPath(base, it.key());
    if (!f) {
      io.error("unknown field '" + it.key() + "' of a material");
      ok = false;
      continue;
    }
    // Members that read as they are written back are left alone, so that a
    // whole slot read and written again changes only what was edited; the
    // read-only ones (name) are what the reading gave.
    Json current;
    if (f->get) current = f->get(&m);
    else f->type->read(f->address(&m), current);
    if (current == it.value() || (!f->set && !f->address)) continue;
    // The write stands before `&& ok` so that an earlier failure does not short-circuit the
    // remaining members.
    if (f->set) ok = f->set(&m, it.value(), io) && ok;
    else ok = f->type->write(f->address(&m), it.value(), io) && ok;
  }
  io.path = base;
  return ok;
}

bool writeMaterials(Renderer& r, const Json& v, ValueIo& io, bool allowEdits) {
  if (!v.is_array()) {
    io.error("expected an array of \"@material\" (or null for an empty slot)");
    return false;
  }
  // The new slots gather here and replace the old ones only if every element succeeded. The
  // array's length becomes the slot count: two elements written to a renderer with three slots
  // drop the third.
  std::vector<Material*> slots(v.size(), nullptr);
  std::string base = io.path;
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    io.path = detail::childPath(base, i);
    if (allowEdits && v[i].is_object()) {
      // materialInstance returns null for such a slot, and its result is dereferenced below.
      if (i >= r.sharedMaterials().size() || !r.sharedMaterials()[i]) {
        io.error("no material in slot " + std::to_string(i) + " to edit");
        ok = false;
        continue;
      }
      Material* own = r.materialInstance(i);
      ok = editMaterial(*own, v[i], io) && ok;
      slots[i] = own;
    } else {
      ok = resolveMaterial(r, v[i], io, slots[i]) && ok;
    }
  }
  io.path = base;
  if (ok) r.setSharedMaterials(std::move(slots));
  return ok;
}

}  // namespace

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.name("engine.Renderer")
      .base<Component>()
      .abstract()
      // A primitive's name, or "@Name" of a model in "meshes".
      .property(
          "mesh",
          [](const Renderer& r) {
            Json out;
            if (r.meshAsset) detail::readAsset(r.meshAsset, out);
            else ValueTraits<PrimitiveMesh>::type().read(&r.mesh, out);
            return out;
          },
          [](Renderer& r, const Json& v, ValueIo& io) {
            if (v.is_string() && !v.get_ref<const std::string&>().empty() && v.get_ref<const std::string&>()[0] == '@') {
              // The cast relies on kKind limiting the lookup to models.
              auto* model = static_cast<MeshAsset*>(detail::resolveAsset(v, io, MeshAsset::kKind));
              if (!model) return false;
              r.meshAsset = model;
              r.mesh = PrimitiveMesh::None;
              return true;
            }
            // Parsed into a local so that a rejected name leaves mesh unchanged. Success also
            // clears meshAsset, which the getter would otherwise go on reporting first.
            PrimitiveMesh primitive = r.mesh;
            if (!ValueTraits<PrimitiveMesh>::type().write(&primitive, v, io)) return false;
            r.mesh = primitive;
            r.meshAsset = nullptr;
            return true;
          },
          true)
          .about("a primitive mesh by name (Cube, Sphere, ...) or \"@Name\" of a model in assets.meshes")
      .shows<MeshAsset*>()
      // Scene files give the shared materials slot by slot. Paths read each
      // slot's material as it is (a copy once one exists) without making one.
      .property(
          "materials",
          [](const Renderer& r) {
            Json out = Json::array();
            for (const Material* m : r.sharedMaterials()) out.push_back(materialJson(m));
            return out;
          },
          [](Renderer& r, const Json& v, ValueIo& io) { return writeMaterials(r, v, io, true); }, true)
          .about("the material of each slot (\"@Name\"); paths read a slot as it is, its own copy once one was made")
      .shows<std::vector<Material*>>()
      .property(
          "sharedMaterials",
          [](const Renderer& r) {
            Json out = Json::array();
            for (const Material* m : r.sharedMaterials()) out.push_back(m ? Json("@" + m->name) : Json(nullptr));
            return out;
          },
          [](Renderer& r, const Json& v, ValueIo& io) { return writeMaterials(r, v, io, false); })
          .about("the shared material assets of the slots, never the copies")
      .shows<std::vector<Material*>>();
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) { t.name("engine.MeshRenderer").base<Renderer>(); }

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.name("engine.SkinnedMeshRenderer").base<Renderer>();
}

}  // namespace exhibit
