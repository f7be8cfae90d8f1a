/*
 * Raises an authored event at start-up and offers two separate operations, one showing objtrue and
 * one hiding objfalse; start() itself touches neither list, so they change at start-up only if the
 * event's own calls do it.
 */
#include "behaviour/scene/for_assetbundle.h"

namespace exhibit {

void ForAssetbundle::start() { m_MyEvent.invoke(); }

void ForAssetbundle::Enableobj() { showGroup(objtrue); }

void ForAssetbundle::Disableobj() { hideGroup(objfalse); }

void ForAssetbundle::describe(TypeBuilder<ForAssetbundle>& t) {
  t.name("ForAssetbundle")
      .base<Component>()
      .field<&ForAssetbundle::objtrue>("objtrue")
          .about("objects activated at start-up and by Enableobj")
      .field<&ForAssetbundle::objfalse>("objfalse")
          .about("objects deactivated at start-up and by Disableobj")
      .field<&ForAssetbundle::m_MyEvent>("m_MyEvent")
          .about("the authored event raised at start-up")
      .op<&ForAssetbundle::Enableobj>("Enableobj")
      .op<&ForAssetbundle::Disableobj>("Disableobj");
}

}  // namespace exhibit
