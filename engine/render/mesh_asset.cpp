/*
 * Loads entries of the mesh table and checks the model files they name, without keeping any
 * geometry. loadMeshAsset fills the asset, checkAssetFile turns its file into a full path, and
 * glbOk then reads the header, the JSON chunk and the buffer and image entries, passing their URIs
 * to uriInside. Problems are reported through the SceneLoadContext and the asset is still
 * returned, with resolvedPath left empty.
 */
#include "engine/render/mesh_asset.h"

#include <array>
#include <cctype>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/core/json.h"
#include "engine/data/json_document.h"
#include "engine/data/module_path.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

void MeshAsset::describe(TypeBuilder<MeshAsset>& t) {
  t.name("engine.MeshAsset")
      .property("name", [](const MeshAsset& m) { return Json(m.name); })
      .field<&MeshAsset::file>("file");
}

std::string checkAssetFile(const std::string& file, SceneLoadContext& ctx) {
  const std::string base = ctx.path;
  // Errors are reported at ctx.path, so it points at the "file" member during the checks and must
  // be put back before returning, or later errors would name the wrong place.
  ctx.path = pointerChild(base, "file");
  std::string why, found;
  // The error_code overloads answer false instead of throwing, so a path that cannot be examined
  // ends up reported as missing.
  std::error_code ec;
  auto full = resolveModulePath(ctx.moduleFolder(), file, why);
  if (!full) ctx.error(why);
  else if (std::filesystem::is_directory(*full, ec))
    ctx.error("the path '" + file + "' names a folder, not a file");
  else if (!std::filesystem::is_regular_file(*full, ec))
    ctx.error("missing file '" + file + "' (looked for " + full->string() + ")");
  else found = full->string();
  ctx.path = base;
  return found;
}

namespace {
// Built from shifts, so the result does not depend on the host's byte order: 02 00 00 00 gives 2.
// Each byte is widened first, so a high top byte does not shift into a sign bit.
uint32_t word(const unsigned char* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

// A URI inside a glTF: embedded data, or a file of the module (relative to the
// model's folder, %XX decoded, as a loader resolves it); anything else (another
// site, an absolute path, a path out of the module) is refused with the reason.
bool uriInside(const std::string& uri, const std::filesystem::path& modelFolder, const std::filesystem::path& moduleFolder,
               std::string& why) {
  if (uri.rfind("data:", 0) == 0) return true;
  size_t scheme = 0;
  // The cast to unsigned char is required, since isalnum is undefined for negative char values.
  while (scheme < uri.size() && (std::isalnum(static_cast<unsigned char>(uri[scheme])) || uri[scheme] == '+' ||
                                 uri[scheme] == '-' || uri[scheme] == '.'))
    ++scheme;
  // "https:" stops the scan at 5 on a colon and is refused. "gear.bin" runs to the end without one
  // and goes on as a path.
  if (scheme > 1 && scheme < uri.size() && uri[scheme] == ':') {
    why = "names the external URI '" + uri + "'";
    return false;
  }
  std::string decoded;
  for (size_t i = 0; i < uri.size(); ++i) {
    // An escape needs two hex digits after the percent sign; otherwise the sign is kept as it
    // stands. "a%20b" becomes "a b", and "50%" is unchanged.
    if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
      decoded.push_back(static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else if (uri[i] == '?' || uri[i] == '#') {
      // Only a literal ? or # ends the path. An escaped one was decoded above and stays in the
      // name: "gear%23.bin" becomes "gear#.bin".
      break;
    } else {
      decoded.push_back(uri[i]);
    }
  }
  // Tested after decoding, so a leading slash written as %2F is refused too.
  if (decoded.empty() || decoded[0] == '/') {
    why = "names the URI '" + uri + "', which is not a path relative to the model";
    return false;
  }
  std::string reason;
  // The model's folder is itself relative to the module, so "../tex/a.png" in a model under
  // "models" is resolved as "models/../tex/a.png".
  const std::string relative = (modelFolder / decoded).generic_string();
  if (!resolveModulePath(moduleFolder, relative, reason)) {
    why = "names the URI '" + uri + "', which leads outside the module folder";
    return false;
  }
  return true;
}

// A glTF binary starts with the magic "glTF", version 2 and the total length
// (little-endian 32-bit words); the length must match the file's. Its JSON
// chunk must fit in the file, its buffers must fit in the binary chunk or be
// embedded data, and its buffers' and images' URIs must stay in the module:
// a model makes the player fetch nothing else.
bool glbOk(const std::string& path, const std::string& file, const std::filesystem::path& moduleFolder, std::string& why) {
  // Room for the 12-byte file header and the 8-byte header of the first chunk (length, then type).
  std::array<unsigned char, 20> h{};
  std::FILE* in = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened reads as zero bytes and is reported below as too short.
  const size_t got = in ? std::fread(h.data(), 1, h.size(), in) : 0;
  // Closes the file; each return from here on has to go through it, or the handle leaks.
  auto done = [&](bool ok) {
    if (in) std::fclose(in);
    return ok;
  };
  if (got < 12) {
    why = "is shorter than a glTF binary header";
    return done(false);
  }
  if (h[0] != 'g' || h[1] != 'l' || h[2] != 'T' || h[3] != 'F') {
    why = "is not a glTF binary (.glb): it does not start with \"glTF\"";
    return done(false);
  }
  if (word(&h[4]) != 2) {
    why = "is glTF binary version " + std::to_string(word(&h[4])) + "; version 2 is expected";
    return done(false);
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // ec is tested first because size is meaningless after a failure.
  if (ec || size != word(&h[8])) {
    why = "is cut short or padded: its header says " + std::to_string(word(&h[8])) + " bytes, the file has " +
          std::to_string(ec ? 0 : size);
    return done(false);
  }
  if (size == 12) return done(true);  // no chunks: an empty model
  // The length is taken only when all 20 bytes arrived. It is widened to 64 bits so that 20 +
  // jsonLength cannot wrap around for a length near the 32-bit maximum.
  const unsigned long long jsonLength = got == 20 ? word(&h[12]) : 0;
  // These bounds must hold before the string below is allocated from a length the file itself
  // supplies.
  if (got < 20 || std::memcmp(&h[16], "JSON", 4) != 0 || 20 + jsonLength > size || jsonLength > kMaxFileBytes) {
    why = "has no JSON chunk that fits in the file";
    return done(false);
  }
  std::string text(jsonLength, '\0');
  if (std::fread(text.data(), 1, text.size(), in) != text.size()) {
    why = "cannot be read";
    return done(false);
  }
  unsigned long long binLength = 0;
  bool bin = false;
  unsigned char c[8];
  // The read position is now just past the JSON chunk. A next chunk that is absent or of another
  // type is no error here; it matters only if a buffer relies on it.
  if (20 + jsonLength + 8 <= size && std::fread(c, 1, 8, in) == 8 && std::memcmp(c + 4, "BIN\0", 4) == 0) {
    binLength = word(c);
    bin = true;
    // 28 is the file header plus two chunk headers: 100 bytes of JSON and 50 of binary need a file
    // of at least 178.
    if (28 + jsonLength + binLength > size) {
      why = "has a binary chunk of " + std::to_string(binLength) + " bytes, more than the file holds";
      return done(false);
    }
  }
  // With exceptions turned off, malformed text yields a discarded value, which also fails the
  // object test.
  const Json gltf = Json::parse(text, nullptr, false);
  if (!gltf.is_object()) {
    why = "has a JSON chunk that is not a JSON object";
    return done(false);
  }
  const std::filesystem::path modelFolder = std::filesystem::path(file).parent_path();
  if (gltf.contains("buffers") && gltf["buffers"].is_array()) {
    const Json& buffers = gltf["buffers"];
    for (size_t i = 0; i < buffers.size(); ++i) {
      const Json& b = buffers[i];
      // -1 stands for a missing or non-numeric length, so one test refuses it together with
      // negative ones. A double holds large claims without an integer conversion.
      const double length = b.is_object() && b.contains("byteLength") && b["byteLength"].is_number() ? b["byteLength"].get<double>() : -1;
      if (length < 0) {
        why = "has buffer " + std::to_string(i) + " without a byteLength";
        return done(false);
      }
      if (b.contains("uri")) {
        std::string reason;
        // An empty reason afterwards means uri was not a string, since uriInside fills it whenever
        // it refuses.
        if (!b["uri"].is_string() || !uriInside(b["uri"].get<std::string>(), modelFolder, moduleFolder, reason)) {
          why = "has buffer " + std::to_string(i) + " that " + (reason.empty() ? "names no URI text" : reason) +
                "; a model's data is embedded in the .glb or a file of the module";
          return done(false);
        }
      } else if (i != 0 || !bin || length > static_cast<double>(binLength)) {
        // Without a uri, only buffer 0 can use the binary chunk, and the chunk may be longer than
        // the buffer: 45 bytes claimed of 48 pass, 50 do not. A later buffer is reported against 0
        // bytes. snprintf cuts off a huge number instead of overrunning the array.
        char claimed[32];
        std::snprintf(claimed, sizeof claimed, "%.0f", length);
        why = "has buffer " + std::to_string(i) + " that claims " + claimed + " bytes, and its binary chunk holds " +
              std::to_string(i == 0 && bin ? binLength : 0);
        return done(false);
      }
    }
  }
  if (gltf.contains("images") && gltf["images"].is_array()) {
    const Json& images = gltf["images"];
    for (size_t i = 0; i < images.size(); ++i) {
      // An image without a uri names no outside file, so there is nothing to check.
      if (!images[i].is_object() || !images[i].contains("uri")) continue;
      std::string reason;
      if (!images[i]["uri"].is_string() || !uriInside(images[i]["uri"].get<std::string>(), modelFolder, moduleFolder, reason)) {
        why = "has image " + std::to_string(i) + " that " + (reason.empty() ? "names no URI text" : reason) +
              "; a model's images are embedded in the .glb or files of the module";
        return done(false);
      }
    }
  }
  return done(true);
}
}  // namespace

std::unique_ptr<Asset> loadMeshAsset(const std::string& name, const Json& value, SceneLoadContext& ctx) {
  auto mesh = std::make_unique<MeshAsset>();
  mesh->name = name;
  // Runs before the checks below because they read mesh->file, which it fills in.
  ctx.fill(*mesh, *TypeOf<MeshAsset>::info, value);
  if (!value.is_object()) return mesh;
  if (!value.contains("file")) {
    ctx.error("a mesh needs \"file\": a glTF binary (.glb) in the module folder");
    return mesh;
  }
  if (!value["file"].is_string()) return mesh;  // fill reported it
  mesh->resolvedPath = checkAssetFile(mesh->file, ctx);
  std::string why;
  // An empty path means checkAssetFile has already reported the problem, so the contents are not
  // examined and no second error appears.
  if (!mesh->resolvedPath.empty() && !glbOk(mesh->resolvedPath, mesh->file, ctx.moduleFolder(), why)) {
    const std::string base = ctx.path;
    ctx.path = pointerChild(base, "file");
    ctx.error("the file '" + mesh->file + "' " + why);
    ctx.path = base;
    // Cleared so that a host is not handed a file that failed the checks; name and file stay as
    // written.
    mesh->resolvedPath.clear();
  }
  return mesh;
}

}  // namespace exhibit
