#pragma once
#include <glm/glm.hpp>
#include <string>

namespace exhibit {

class Scene;
class GameObject;

// The screen point (pixels, origin bottom-left) at which a tool or a
// scenario touches an object: the centre of its engine.UiRect when it has
// one, else its world position seen through the scene's main camera
// (Camera::main and Camera::worldToScreen).
bool screenPointOf(Scene& scene, const GameObject& object, glm::vec2& out, std::string& why);

}  // namespace exhibit
