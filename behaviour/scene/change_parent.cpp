#include "behaviour/scene/change_parent.h"

#include "behaviour/learning/labels_manager.h"
#include "behaviour/view/object_orbit.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace exhibit {

void ChangeParent::ParentChange() {
  // Each step is skipped when it has nothing to act on. An AR parent that is
  // the model itself or lies inside it cannot hold the model (the hierarchy
  // would loop), so that counts as no AR parent: only the re-parenting is
  // skipped, the placement steps still run.
  GameObject* model = assetbundle.get();
  GameObject* parent = Arparent.get();
  if (model && parent && parent != model && !parent->isChildOf(model)) model->setParent(parent, true);
  if (model) {
    model->transform().localPosition = ARObjectPositions;
    model->transform().localScale = ARObjectScale;
  }
  if (Camera* camera = monocamera.get()) {
    camera->cullingMask = Monomask;
    camera->clearFlags = clearmask;
  }
  ObjectOrbit* orbit = ObjectOrbit::Instance(scene());
  LabelsManager* labels = LabelsManager::Instance(scene());
  if (orbit && labels) orbit->cameraRotSide = labels->orbitvalstore;
}

void ChangeParent::describe(TypeBuilder<ChangeParent>& t) {
  using C = ChangeParent;
  t.name("KV_Data.changeparent")
      .base<Component>()
      .field<&C::assetbundle>("assetbundle")
          .about("the model's root object that is moved")
      .field<&C::Arparent>("Arparent")
          .about("the AR parent it is moved under")
      .field<&C::monocamera>("monocamera")
          .about("the camera of the non-AR view")
      .field<&C::ARObjectPositions>("ARObjectPositions")
          .about("the model's local position under the AR parent")
      .field<&C::ARObjectScale>("ARObjectScale")
          .about("the model's local scale under the AR parent")
      .field<&C::Monomask>("Monomask")
          .about("the culling mask given to the camera")
      .field<&C::clearmask>("clearmask")
          .about("the clear flags given to the camera")
      .op<&C::ParentChange>("ParentChange");
}

}  // namespace exhibit
