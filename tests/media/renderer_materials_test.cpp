/*
 * Checks how renderers share material assets and when they make copies of their own. The fixture
 * builds one scene in which two renderers hold the same two materials, and the tests reach them
 * through direct calls and through text paths that are parsed and then read or written. Asking a
 * renderer for its own materials replaces the shared ones in its slots with copies, while the
 * shared getters and path reads leave the slots as they are. The tests then change one side and
 * check that the shared asset and the other renderer are unaffected.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "player/tools/path_access.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace exhibit {
namespace {

// Two renderers sharing the material "Leaf" (shader "Standard"), and a
// material "Glass" naming a shader the application lacks.
struct MaterialFixture : testing::Test {
  // Members are initialised in the order they are declared, and the order matters: the scene must
  // exist before anything is added to it, the shaders before the materials that look them up, and
  // the materials before addRenderer puts them into slots 0 and 1.
  Scene scene;
  Shader* standard = addShader("Standard");
  Shader* transparent = addShader("Unlit/Transparent");
  Material* leaf = addMaterial("Leaf", "Standard");
  Material* glass = addMaterial("Glass", "Legacy/Glass");
  MeshRenderer* a = addRenderer("a");
  MeshRenderer* b = addRenderer("b");

  // The queue is set while the shader is still held here, since ownership then passes to the
  // scene's assets. The returned pointer is borrowed and must not be deleted.
  Shader* addShader(const std::string& name) {
    auto s = std::make_unique<Shader>();
    s->renderQueue = Shader::defaultQueueFor(name);
    return static_cast<Shader*>(scene.assets().add(Shader::kKind, name, std::move(s)));
  }
  Material* addMaterial(const std::string& name, const std::string& shader) {
    auto m = std::make_unique<Material>();
    // For "Legacy/Glass" the lookup gives null, so the material carries that name together with no
    // shader.
    m->setShaderName(shader, Shader::find(scene, shader));
    return static_cast<Material*>(scene.assets().add(Material::kKind, name, std::move(m)));
  }
  MeshRenderer* addRenderer(const std::string& id) {
    GameObject* o = scene.createObject(id);
    scene.setObjectId(o, id);
    auto* r = o->addComponent<MeshRenderer>();
    r->setSharedMaterials({leaf, glass});
    return r;
  }
  // Uses EXPECT because googletest's fatal ASSERT macros return without a value and so don't
  // compile in a function that returns one. After a failed step it carries on and returns whatever
  // `out` holds.
  Json read(const std::string& text) {
    ValuePath p;
    std::string why;
    EXPECT_TRUE(parseValuePath(text, p, why)) << why;
    Json out;
    EXPECT_TRUE(readValuePath(scene, p, out, why)) << text << ": " << why;
    return out;
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the checks after a failed
  // write still run.
  void write(const std::string& text, const Json& value) {
    ValuePath p;
    std::string why;
    ASSERT_TRUE(parseValuePath(text, p, why)) << why;
    ASSERT_TRUE(writeValuePath(scene, p, value, why)) << text << ": " << why;
  }
};

TEST_F(MaterialFixture, ShadersAreFoundByNameAndGiveTheDefaultQueue) {
  EXPECT_EQ(Shader::find(scene, "Standard"), standard);
  EXPECT_EQ(Shader::find(scene, "Legacy/Glass"), nullptr);
  EXPECT_EQ(leaf->shader(), standard);
  EXPECT_TRUE(glass->shaderMissing());
  EXPECT_EQ(glass->shaderName(), "Legacy/Glass") << "a missing shader keeps its name";
  EXPECT_EQ(leaf->renderQueue(), 2000);
  leaf->setShader(transparent);
  EXPECT_EQ(leaf->renderQueue(), 3000) << "-1 follows the shader";
  // A queue set on the material itself wins over the shader's 3000, and the path read below sees
  // the same effective value.
  leaf->setRenderQueue(2450);
  EXPECT_EQ(leaf->renderQueue(), 2450);
  EXPECT_EQ(read("@Leaf.renderQueue"), 2450);
  EXPECT_EQ(read("@Leaf.shader"), "Unlit/Transparent");
  EXPECT_EQ(read("@Glass.shaderMissing"), true);
}

TEST_F(MaterialFixture, MaterialsCopiesOnFirstAccessOnlyForItsRenderer) {
  const std::vector<Material*>& own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], leaf);
  EXPECT_EQ(own[0]->name, "Leaf (Instance)");
  EXPECT_EQ(own[0]->shader(), standard);
  EXPECT_TRUE(a->ownsMaterial(own[0]));
  EXPECT_EQ(a->sharedMaterials()[0], own[0]) << "the copies take the slots";
  Material* first = own[0];
  EXPECT_EQ(a->materials()[0], first) << "later calls give the same copies";

  first->setRenderQueue(3100);
  EXPECT_EQ(leaf->renderQueue(), 2000);
  EXPECT_EQ(b->sharedMaterials()[0], leaf) << "the other renderer keeps the shared material";

  a->setSharedMaterial(glass);
  EXPECT_EQ(a->material()->name, "Glass (Instance)") << "a newly assigned shared material is copied again";
}

TEST_F(MaterialFixture, PathsReadSlotsWithoutMakingCopies) {
  EXPECT_EQ(read("#a:engine.MeshRenderer.sharedMaterials[0]"), "@Leaf");
  EXPECT_EQ(read("#a:engine.MeshRenderer.materials[0].renderQueue"), 2000);
  EXPECT_EQ(read("#a:engine.MeshRenderer.materials.length"), 2);
  EXPECT_FALSE(a->ownsMaterial(a->sharedMaterials()[0])) << "reading made no copy";

  // The write goes through `materials`, so the copy is made first and 2600 lands on it: slot 0 now
  // names "Leaf (Instance)", while Leaf and renderer b still give 2000.
  write("#a:engine.MeshRenderer.materials[0].renderQueue", 2600);
  EXPECT_EQ(read("#a:engine.MeshRenderer.sharedMaterials[0]"), "@Leaf (Instance)");
  EXPECT_EQ(read("#a:engine.MeshRenderer.materials[0].renderQueue"), 2600);
  EXPECT_EQ(read("@Leaf.renderQueue"), 2000) << "writing through materials edits the renderer's copy";
  EXPECT_EQ(read("#b:engine.MeshRenderer.materials[0].renderQueue"), 2000);

  write("#b:engine.MeshRenderer.sharedMaterials[1]", "@Leaf");
  EXPECT_EQ(b->sharedMaterials()[1], leaf);
  write("#b:engine.MeshRenderer.enabled", false);
  EXPECT_FALSE(b->enabled());
}

// The shader reload: each shared material is bound again to the application's
// shader of the name it carries; a name the application lacks finds nothing
// and the material stays exactly as it was.
TEST_F(MaterialFixture, RebindingByShaderNameKeepsMaterialsWhoseShaderIsMissing) {
  for (Material* m : a->sharedMaterials()) {
    if (Shader* found = Shader::find(scene, m->shaderName())) m->setShader(found);
  }
  EXPECT_EQ(leaf->shader(), standard);
  EXPECT_EQ(glass->shaderName(), "Legacy/Glass");
  EXPECT_TRUE(glass->shaderMissing());
  EXPECT_EQ(glass->renderQueue(), 2000) << "no shader: the geometry queue";
  EXPECT_EQ(Shader::find(scene, ""), nullptr);
  EXPECT_EQ(Shader::find(scene, "standard"), nullptr) << "names match exactly";
}

// A render-queue override on one renderer, through the base type and then
// the skinned type of the same component: one set of copies, every slot.
TEST_F(MaterialFixture, RenderQueueOverrideCopiesOnceAndLeavesOtherRenderersAlone) {
  GameObject* o = scene.createObject("skinned");
  auto* skinned = o->addComponent<SkinnedMeshRenderer>();
  Material* third = addMaterial("Third", "Unlit/Transparent");
  skinned->setSharedMaterials({leaf, glass, third});
  // Both lookups must give the same component, so the second pass gets the copies from the first.
  // Had it copied again, slot 2 would be named "Third (Instance) (Instance)".
  for (Renderer* r : {o->getComponent<Renderer>(), static_cast<Renderer*>(o->getComponent<SkinnedMeshRenderer>())}) {
    ASSERT_EQ(r, skinned);
    const std::vector<Material*>& own = r->materials();
    for (Material* m : own) m->setRenderQueue(3500);
  }
  ASSERT_EQ(skinned->sharedMaterials().size(), 3u);
  for (Material* m : skinned->sharedMaterials()) {
    EXPECT_EQ(m->renderQueue(), 3500);
    EXPECT_TRUE(skinned->ownsMaterial(m));
  }
  EXPECT_EQ(skinned->sharedMaterials()[2]->name, "Third (Instance)") << "not copied twice";
  EXPECT_EQ(leaf->renderQueue(), 2000);
  EXPECT_EQ(third->renderQueue(), 3000) << "-1 still follows the shader on the asset";
  EXPECT_EQ(a->sharedMaterials()[0], leaf);

  leaf->setRenderQueue(9000);
  EXPECT_EQ(leaf->renderQueue(), 5000) << "queues stay within -1..5000";
  // -7 is raised to -1. The check reads ownRenderQueue() because renderQueue() would resolve -1 to
  // the shader's queue and hide the stored value.
  leaf->setRenderQueue(-7);
  EXPECT_EQ(leaf->ownRenderQueue(), -1);
}

// A material-change track swaps slot 0 between shared materials (or none) and
// puts the captured one back; the assets are never edited.
TEST_F(MaterialFixture, SharedMaterialSwapsAndRestores) {
  Material* captured = a->sharedMaterial();
  a->setSharedMaterial(glass);
  EXPECT_EQ(read("#a:engine.MeshRenderer.sharedMaterials"), Json::array({"@Glass", "@Glass"}));
  a->setSharedMaterial(nullptr);
  EXPECT_EQ(read("#a:engine.MeshRenderer.sharedMaterials[0]"), nullptr);
  a->setSharedMaterial(captured);
  EXPECT_EQ(a->sharedMaterial(), leaf);
  EXPECT_EQ(b->sharedMaterial(), leaf);

  // With a copy in the slot, the copy is what is captured and put back.
  Material* own = a->material();
  // The copy leaves its slot and comes back. Ownership has to survive that gap, or material()
  // would copy the copy.
  a->setSharedMaterial(glass);
  a->setSharedMaterial(own);
  EXPECT_EQ(a->material(), own) << "the restored copy is still the renderer's own";
  EXPECT_EQ(read("#a:engine.MeshRenderer.sharedMaterials[0]"), "@Leaf (Instance)");

  Renderer* empty = scene.createObject("empty")->addComponent<MeshRenderer>();
  EXPECT_EQ(empty->sharedMaterial(), nullptr);
  EXPECT_TRUE(empty->materials().empty());
  // Setting slot 0 on a renderer without slots makes one, so the list grows from 0 to 1.
  empty->setSharedMaterial(leaf);
  EXPECT_EQ(empty->sharedMaterials().size(), 1u);
}

TEST_F(MaterialFixture, ACopyOutlivesTheRendererThatMadeIt) {
  Material* own = a->material();
  b->setSharedMaterial(own);
  // destroy() is followed by flushDestroyed() so that renderer a is gone before b's slot is read;
  // the copy must not depend on its maker.
  scene.destroy(&a->gameObject());
  scene.flushDestroyed();
  EXPECT_EQ(read("#b:engine.MeshRenderer.sharedMaterials[0]"), "@Leaf (Instance)");
  EXPECT_EQ(read("#b:engine.MeshRenderer.materials[0].renderQueue"), 2000);
  EXPECT_FALSE(b->ownsMaterial(own)) << "another renderer's copy is copied again on access";
  EXPECT_EQ(b->material()->name, "Leaf (Instance) (Instance)");
}

}  // namespace
}  // namespace exhibit
