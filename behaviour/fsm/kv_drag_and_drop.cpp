/*
 * Carries an object and, when it is let go, reports which object a ray from the pointer,
 * controller or camera hits. onEnter switches the object's collider off and records its parent and
 * local pose; the VR path then hangs it under the drag root at once, while the screen path moves
 * it on each update. Drop casts the ray, fills storeResult and ends the action, and onExit undoes
 * the changes of onEnter. Vr_Mode and Vr_ParentObjects are static, so all instances share them. A
 * JSON conversion for quaternions, used by the rotation fields, is defined here too.
 */
#include "behaviour/fsm/kv_drag_and_drop.h"

#include <limits>
#include <string_view>

#include "behaviour/common/collider_switch.h"
#include "behaviour/learning/translate_act.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "engine/core/scene.h"
#include "engine/gesture/drag_translate.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace exhibit {

namespace {

// Compares an object's name, lower-cased, with a lower-case name.
bool lowerCasedIs(std::string_view name, std::string_view lower) {
  // Equal lengths keep lower[i] in range in the loop.
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Only A to Z are folded, independent of the locale; other bytes must match exactly.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// Looks one level down only and compares with exact case, unlike lowerCasedIs; among children of
// the same name the first wins.
GameObject* directChild(const GameObject& parent, std::string_view name) {
  for (GameObject* child : parent.children())
    if (child->name == name) return child;
  return nullptr;
}

}  // namespace

// Lets quaternion fields travel as JSON by borrowing the vec4 conversion in the order x, y, z, w.
// The description is built on the first call and then shared.
const ValueType& ValueTraits<glm::quat>::type() {
  static const ValueType t = [] {
    ValueType q;
    q.name = "rotation [x, y, z, w]";
    q.read = [](const void* src, Json& out) {
      const glm::quat& r = *static_cast<const glm::quat*>(src);
      const glm::vec4 v(r.x, r.y, r.z, r.w);
      detail::vec4Type().read(&v, out);
    };
    q.write = [](void* dst, const Json& in, ValueIo& io) {
      glm::vec4 v(0.0f);
      // A failed conversion returns before dst is touched, so the old rotation stays. The
      // quaternion constructor takes w first: [0, 0, 0, 1] becomes (1, 0, 0, 0), which is no turn.
      if (!detail::vec4Type().write(&v, in, io)) return false;
      *static_cast<glm::quat*>(dst) = glm::quat(v.w, v.x, v.y, v.z);
      return true;
    };
    return q;
  }();
  return t;
}

// Leaves the authored VR and AR pose values, FindDragParent and the last ray and hit as they are.
void KV_DragAndDrop::reset() {
  Drag_Main_Objects = {};
  mFinish.clear();
  drag_Object.clear();
  storeResult.clear();
  Vr_Mode = FsmBool(false);
  Vr_ParentObjects.clear();
  Reset_Position = FsmBool(false);
  Reset_Rotation = FsmBool(false);
  Reset_Scale = FsmBool(false);
  Sore_Parent = {};
  VR_New_Parent = {};
  // Start values until onEnter records the real pose. The zero scale cannot reach an object, since
  // onExit returns early while Drag_Main_Objects is empty.
  Store_pos = glm::vec3(0.0f);
  Store_Scale = glm::vec3(0.0f);
  Store_rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  IsDragging = false;
  Update_Vr = false;
}

DragTranslate* KV_DragAndDrop::translation() {
  // One translation component serves the scene: looked up once, and again
  // only after it is gone.
  DragTranslate* held = translation_.get();
  // A search that finds nothing is not remembered, so without such a component each call searches
  // the scene again. Callers have to test for null.
  if (!held) {
    held = scene().findFirst<DragTranslate>();
    translation_ = Ref<DragTranslate>(held);
  }
  return held;
}

glm::vec2 KV_DragAndDrop::pointer() const { return input_ ? input_->mousePosition() : glm::vec2(0.0f); }

void KV_DragAndDrop::onEnter() {
  input_ = scene().service<Input>();
  warnedNoCamera_ = false;
  // Called only to fill translation_ ahead of the first update.
  translation();

  if (!FindDragParent) {
    static const std::string rootName = kDragRootName;
    FindDragParent = Ref<GameObject>(scene().findObject(rootName));
  }
  Vr_ParentObjects = FsmGameObject(FindDragParent);

  Drag_Main_Objects = Ref<GameObject>(resolve(drag_Object));
  // Cleared before the first early return, so a state that ends without a drop does not keep the
  // answer of an earlier one.
  storeResult.setNone();
  GameObject* object = Drag_Main_Objects.get();
  // Drag_Main_Objects is empty in this case, so onExit has nothing to restore.
  if (!object) {
    finish();
    return;
  }

  // While carried, the object lies in the path of the drop ray; with its collider on, it could be
  // reported as its own drop target.
  setColliderEnabled(*object, false);
  Sore_Parent = Ref<GameObject>(object->parent());
  const Transform& t = object->transform();
  // Local values, taken before DragForVR changes the parent, so they are relative to the parent
  // that onExit gives back.
  Store_pos = t.localPosition;
  Store_rot = t.localRotation;
  Store_Scale = t.localScale;

  // Without a drag root there is nothing to hang the object on. Its collider is already off at
  // this point, and onExit switches it on again.
  if (Vr_Mode.value() && !Vr_ParentObjects.object()) {
    finish();
    return;
  }
  if (Vr_Mode.value()) {
    // Kept for the drop as well: vrDropRay starts from this object's parent.
    VR_New_Parent = Ref<GameObject>(Vr_ParentObjects.object());
    DragForVR();
  }
  // The screen drag starts at the next update.
}

void KV_DragAndDrop::DragForVR() {
  GameObject* object = Drag_Main_Objects.get();
  if (!object) return;
  if (GameObject* root = VR_New_Parent.get()) object->setParent(root, true);
  // The authored values are local to the drag root, so they have to be written after setParent.
  // With VR_Default_Position the object keeps the pose it had when attached.
  if (!VR_Default_Position.value()) {
    Transform& t = object->transform();
    t.localPosition = VR_Postions.value();
    t.setLocalEulerAngles(VR_Rotation.value());
    t.localScale = VR_Scale.value();
  }
  Update_Vr = true;
}

void KV_DragAndDrop::onUpdate() {
  if (!Vr_Mode.value()) DragForMono();
  // In VR the object moves along with its parent, so an update only watches for the button. Drop
  // clears Update_Vr, and further presses do nothing until DragForVR sets it again.
  if (Vr_Mode.value() && Update_Vr && input_ && input_->fire1Down()) Drop();
}

void KV_DragAndDrop::DragForMono() {
  // Keeps the same pointer movement from also orbiting the view or translating the model. Both are
  // set on every update, even with no object or camera, and Drop decides which of them comes back.
  if (ObjectOrbitClamped* orbit = ObjectOrbitClamped::Instance(scene())) orbit->orbitPaused = true;
  if (DragTranslate* d = translation()) d->setRequiredFingerCount(kNoTouchFingers);

  GameObject* object = Drag_Main_Objects.get();
  Camera* camera = Camera::main(scene());
  // Logged once per enter, since only onEnter clears the flag.
  if (!camera && !warnedNoCamera_) {
    warnedNoCamera_ = true;
    // Information only: the action's failures are silent by rule, and a
    // scene may mean to drop without carrying anything on the screen.
    scene().log().info("KV_DragAndDrop in the state '" + stateName() +
                       "': the scene has no main camera, so the object is not dragged");
  }

  if (object && camera) {
    if (AR_Default_Position.value()) {
      if (!IsDragging) {
        // The grab: the object's depth and the offset of the grab point,
        // so that the first drag leaves the object where it is.
        IsDragging = true;
        const glm::vec3 position = object->transform().position();
        // The depth must be set before GetMouseAsWorldPoint is called, because that places the
        // pointer at mDiffrence.
        mDiffrence = camera->worldToScreen(position).z;
        // With the object at (2, 1, 0) and the grab point at (1.8, 1, 0) the offset is (0.2, 0,
        // 0); a pointer moved to (2.8, 1, 0) then puts the object at (3, 1, 0).
        mOffset = position - GetMouseAsWorldPoint();
      }
      Drag();
    } else {
      // The AR pose: the object's pivot follows the pointer at the authored
      // depth, turned and scaled as authored.
      const glm::vec2 p = pointer();
      mMousePosition = glm::vec3(p.x, p.y, AR_Z_Position.value());
      Transform& t = object->transform();
      // Angles and scale are local to the object's parent, whereas the position set below is a
      // world point.
      t.setLocalEulerAngles(AR_Rotation.value());
      t.localScale = AR_Scale.value();
      t.setPosition(camera->screenToWorld(mMousePosition));
    }
  }

  // Tested outside the block above, so that releasing either button ends the drag even when the
  // object is gone or there is no camera.
  if (input_ && (input_->getMouseButtonUp(0) || input_->getMouseButtonUp(1))) Drop();
}

glm::vec3 KV_DragAndDrop::GetMouseAsWorldPoint() const {
  const glm::vec2 p = pointer();
  Camera* camera = Camera::main(scene());
  // DragForMono gets here only with a main camera, so its drags do not use the origin fallback.
  return camera ? camera->screenToWorld({p.x, p.y, mDiffrence}) : glm::vec3(0.0f);
}

void KV_DragAndDrop::Drag() {
  if (GameObject* object = Drag_Main_Objects.get()) object->transform().setPosition(GetMouseAsWorldPoint() + mOffset);
}

// Chooses the drop ray by the name of the drag root's parent: a controller model casts from
// itself, a laser from its Reticle child, any other parent from the main camera. On false no ray
// could be formed, and ray and maxDistance are left unwritten.
bool KV_DragAndDrop::vrDropRay(Ray& ray, float& maxDistance) const {
  GameObject* root = VR_New_Parent.get();
  GameObject* holder = root ? root->parent() : nullptr;
  if (!holder) return false;
  const std::string_view name = holder->name;
  if (lowerCasedIs(name, "gearvrcontrollermodel") || lowerCasedIs(name, "oculusgocontrollermodel") ||
      lowerCasedIs(name, "gearvrcontroller")) {
    ray = Ray{holder->transform().position(), holder->transform().forward()};
    maxDistance = kControllerRayLength;
    return true;
  }
  if (lowerCasedIs(name, "laser")) {
    GameObject* reticle = directChild(*holder, "Reticle");
    // A laser without its reticle gives no ray at all; it does not fall back to the camera.
    if (!reticle) return false;
    ray = Ray{reticle->transform().position(), reticle->transform().forward()};
    maxDistance = kControllerRayLength;
    return true;
  }
  Camera* camera = Camera::main(scene());
  if (!camera) return false;
  ray = Ray{camera->transform().position(), camera->transform().forward()};
  maxDistance = kCameraRayLength;
  return true;
}

void KV_DragAndDrop::Drop() {
  // Makes a later screen update take a fresh grab, with new depth and offset.
  IsDragging = false;
  storeResult.setNone();
  Update_Vr = false;

  TranslateAct* translate = TranslateAct::Instance(scene());
  if (translate && translate->toggle) {
    // Translate mode: one finger moves the model again; the orbit stays paused.
    if (DragTranslate* d = translation()) d->setRequiredFingerCount(TranslateAct::kTranslateFingers);
  } else if (ObjectOrbitClamped* orbit = ObjectOrbitClamped::Instance(scene())) {
    orbit->orbitPaused = false;
  }

  Ray ray;
  // The screen path casts without a limit; vrDropRay replaces this with a length of its own.
  float maxDistance = std::numeric_limits<float>::infinity();
  bool cast = false;
  if (Vr_Mode.value()) {
    cast = vrDropRay(ray, maxDistance);
  } else if (Camera* camera = Camera::main(scene())) {
    ray = camera->screenPointToRay(pointer());
    mRay = ray;
    cast = true;
  }
  if (cast) {
    // A miss leaves storeResult at none, as set at the top.
    if (raycast(scene(), ray, mHit, maxDistance) && mHit.collider)
      storeResult.set(Ref<GameObject>(&mHit.collider->gameObject()));
  } else {
    // With no ray cast, the hit of an earlier drop must not linger in mHit.
    mHit = RaycastHit{};
  }

  // Comes last because the event may leave the state, and whatever follows reads storeResult. With
  // mFinish set, finish is not called, and leaving depends on the machine's reaction to the event.
  if (!mFinish.isNone()) sendEvent(mFinish);
  else finish();
}

// Also covers a state left in mid-carry, with no drop before it.
void KV_DragAndDrop::onExit() {
  Update_Vr = false;
  GameObject* object = Drag_Main_Objects.get();
  if (!object) return;
  setColliderEnabled(*object, true);
  if (GameObject* parent = Sore_Parent.get()) object->setParent(parent, true);
  // After the re-parenting, so the restores are local to the restored parent.
  Transform& t = object->transform();
  // Each part is restored separately: with only Reset_Rotation set, the object turns back but
  // stays where it was dropped.
  if (Reset_Position.value()) t.localPosition = Store_pos;
  if (Reset_Rotation.value()) t.localRotation = Store_rot;
  if (Reset_Scale.value()) t.localScale = Store_Scale;
}

void KV_DragAndDrop::describe(TypeBuilder<KV_DragAndDrop>& t) {
  using A = KV_DragAndDrop;
  // The strings are the names under which the fields are known outside the class, unusual
  // spellings included, so renaming a member must not change its string.
  t.name("KV_DragAndDrop").base<FsmAction>()
      .field<&A::drag_Object>("drag_Object")
          .about("the object to carry")
      .field<&A::storeResult>("storeResult")
          .about("receives the answer")
      .field<&A::VR_Default_Position>("VR_Default_Position")
          .about("VR: keep the object's pose when it is attached; false applies the three VR values")
      .staticField("Vr_Mode", &A::Vr_Mode)
          .about("selects the VR path for every instance; path `KV_DragAndDrop.Vr_Mode`. Every load (every action's reset) sets it false again; nothing in the module sets it true")
      .field<&A::VR_Postions>("VR_Postions")
          .about("(VR positions) VR path: local position under the drag root")
      .field<&A::VR_Rotation>("VR_Rotation")
          .about("VR path: local Euler angles (degrees) under the drag root")
      .field<&A::VR_Scale>("VR_Scale")
          .about("VR path: local scale under the drag root")
      .field<&A::AR_Default_Position>("AR_Default_Position")
          .about("screen path: true drags at the object's own depth with the grab offset; false gives the AR pose")
      .field<&A::AR_Z_Position>("AR_Z_Position")
          .about("screen path with `AR_Default_Position` false: depth given to the pointer point")
      .field<&A::AR_Rotation>("AR_Rotation")
          .about("screen path with `AR_Default_Position` false: local Euler angles applied every frame")
      .field<&A::AR_Scale>("AR_Scale")
          .about("screen path with `AR_Default_Position` false: local scale applied every frame")
      .staticField("Vr_ParentObjects", &A::Vr_ParentObjects)
          .about("the drag root, set on every enter of any instance; path `KV_DragAndDrop.Vr_ParentObjects`")
      .field<&A::Reset_Position>("Reset_Position")
          .about("on exit, restore the local position stored on enter")
      .field<&A::Reset_Rotation>("Reset_Rotation")
          .about("on exit, restore the local rotation stored on enter")
      .field<&A::Reset_Scale>("Reset_Scale")
          .about("on exit, restore the local scale stored on enter")
      .field<&A::mFinish>("mFinish")
          .about("sent after the drop")
      .field<&A::mDiffrence>("mDiffrence")
          .about("(difference) the object's depth in front of the main camera at the grab (screen-space z)")
      .field<&A::mMousePosition>("mMousePosition")
          .about("pointer point with depth `AR_Z_Position` (screen path with `AR_Default_Position` false)")
      .field<&A::mRay>("mRay")
          .about("last drop ray of the screen path")
      .field<&A::mHit>("mHit")
          .about("hit of the last drop ray")
      .field<&A::Drag_Main_Objects>("Drag_Main_Objects")
          .about("the object being carried")
      .field<&A::Store_pos>("Store_pos")
          .about("local position on enter")
      .field<&A::Store_rot>("Store_rot")
          .about("local rotation on enter")
      .field<&A::Store_Scale>("Store_Scale")
          .about("local scale on enter")
      .field<&A::Sore_Parent>("Sore_Parent")
          .about("(store parent) the parent on enter; none when the object had no parent")
      .field<&A::VR_New_Parent>("VR_New_Parent")
          .about("parent used by the VR path (the drag root)")
      .field<&A::mOffset>("mOffset")
          .about("object world position minus the grab point")
      .field<&A::IsDragging>("IsDragging")
          .about("a screen drag has grabbed the object")
      .field<&A::Update_Vr>("Update_Vr")
          .about("the VR carry is under way; enables the \"Fire1\" drop")
      .field<&A::FindDragParent>("FindDragParent")
          .about("the drag root, looked up once by name and kept");
}

}  // namespace exhibit
