/*
 * Converts runtime platforms to text names and back by scanning one shared table, so a row added
 * there serves both directions.
 */
#include "engine/core/settings.h"

namespace exhibit {

namespace {
struct PlatformName {
  RuntimePlatform platform;
  const char* name;
};
constexpr PlatformName kPlatforms[] = {
    {RuntimePlatform::Android, "Android"},         {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"}, {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"}, {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
};
}  // namespace

const char* platformName(RuntimePlatform platform) {
  for (auto& p : kPlatforms)
    if (p.platform == platform) return p.name;
  return "?";
}

// The match is exact and case-sensitive: "android" returns false. On failure `out` is left
// untouched, so the caller's earlier value stays.
bool platformFromName(const std::string& name, RuntimePlatform& out) {
  for (auto& p : kPlatforms)
    if (name == p.name) {
      out = p.platform;
      return true;
    }
  return false;
}

}  // namespace exhibit
