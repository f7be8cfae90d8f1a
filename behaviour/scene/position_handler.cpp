/*
 * Copies a local placement between an object's transform and a plain record, in either direction.
 * The two presets are only stored here; a caller passes the record to fill or apply.
 */
#include "behaviour/scene/position_handler.h"

#include "engine/core/transform.h"

namespace exhibit {

void TransformProperties::describe(TypeBuilder<TransformProperties>& t) {
  // The first field's exposed name is "postion" while the member is position, so data refers to it
  // by that spelling.
  t.name("RZTools.TransformProperties")
      .field<&TransformProperties::position>("postion")
          .about("(position) the local position")
      .field<&TransformProperties::rotation>("rotation")
          .about("the local rotation, Euler angles")
      .field<&TransformProperties::scale>("scale")
          .about("the local scale");
}

void PositionHandler::GetTransformProperties(TransformProperties& current) const {
  const Transform& tr = transform();
  current.position = tr.localPosition;
  current.rotation = tr.localEulerAngles();
  current.scale = tr.localScale;
}

// A record's scale starts at 0, so applying one that was never filled shrinks the object to
// nothing.
void PositionHandler::SetTransformProperties(const TransformProperties& current) {
  Transform& tr = transform();
  tr.localPosition = current.position;
  tr.setLocalEulerAngles(current.rotation);
  tr.localScale = current.scale;
}

void PositionHandler::describe(TypeBuilder<PositionHandler>& t) {
  t.name("RZTools.PositionHandler")
      .base<Component>()
      .field<&PositionHandler::m_TransformValuesVR>("m_TransformValuesVR")
          .about("the pose for VR mode")
      .field<&PositionHandler::m_TransformValuesAR>("m_TransformValuesAR")
          .about("the pose for AR mode");
}

}  // namespace exhibit
