#pragma once
#include <glm/glm.hpp>
#include <string>

namespace exhibit {

class Scene;
class GameObject;

// The screen point (pixels, origin bottom-left) at which a tool or a
// scenario touches an object: the centre of its engine.UiRect when it has
// one, else its world position seen through the main camera.
bool screenPointOf(Scene& scene, const GameObject& object, glm::vec2& out, std::string& why);

// World to screen through the scene's main camera: (x px, y px, depth along
// the camera's forward axis). The render module installs its own camera's
// conversion; until then a plain perspective projection from the reflected
// fields of the first engine.Camera with "main" set stands in.
using WorldToScreenFn = bool (*)(Scene& scene, const glm::vec3& world, glm::vec3& screen);
void setWorldToScreen(WorldToScreenFn fn);
bool worldToScreen(Scene& scene, const glm::vec3& world, glm::vec3& screen);

}  // namespace exhibit
