/*
 * Invokes an authored event at start-up and leaves the two object lists to separate calls, so
 * showing objtrue never hides objfalse and a swap takes both calls.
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
      .field<&ForAssetbundle::objfalse>("objfalse")
      .field<&ForAssetbundle::m_MyEvent>("m_MyEvent")
      .op<&ForAssetbundle::Enableobj>("Enableobj")
      .op<&ForAssetbundle::Disableobj>("Disableobj");
}

}  // namespace exhibit
