#pragma once
#include "behaviour/common/object_group.h"
#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// ForAssetbundle: raises its authored event `m_MyEvent` at start-up (calls
// in list order), and shows one object list or hides another on request.
class ForAssetbundle : public Component {
 public:
  ObjectGroup objtrue;
  ObjectGroup objfalse;
  AuthoredEvent m_MyEvent;

  void start() override;
  // Every object of objtrue active, in array order.
  void Enableobj();
  // Every object of objfalse inactive, in array order.
  void Disableobj();

  static void describe(TypeBuilder<ForAssetbundle>& t);
};

}  // namespace exhibit
