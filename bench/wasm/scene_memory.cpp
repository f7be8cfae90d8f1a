// The heap a loaded scene keeps per object in the web player's build: the
// scene file of BM_LoadScene10k (bench/ten_thousand_objects.h) loaded twice in a
// WebAssembly program, every block counted at its usable size as there. The
// second load's figure is the one to read (the first also grows the
// process-wide handle table). Built and run by scripts/wasm-scene-memory.sh.
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include "behaviour/behaviour_types.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"
#include "bench/ten_thousand_objects.h"
static long inUse = 0;
void* operator new(std::size_t n) { void* p = std::malloc(n ? n : 1); if (!p) std::abort(); inUse += malloc_usable_size(p); return p; }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { if (p) inUse -= malloc_usable_size(p); std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
int main() {
  exhibit::registerAllTypes();
  const std::string s = exhibit::bench::tenThousandObjectsText();
  for (int round = 0; round < 2; ++round) {
    const long before = inUse;
    exhibit::LoadResult r = exhibit::loadSceneText("bench.json", s);
    r.source.reset();
    std::printf("wasm32, load %d of the 10,000-object scene: %s, %.1f bytes of heap kept per object\n", round + 1,
                r.ok() ? "loaded" : "failed", (inUse - before) / 10000.0);
  }
}
