// Fuzzes the scene loader with a set of files: the input is a scene file, a prefab file
// ("Piece") and an included file ("part.yaml"), split at lines reading "%%". A load must
// end in a scene or in errors that each name a file, never in a crash, a hang or an
// allocation beyond the caps.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/registry.h"
#include "platform/scene/scene_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const char* names[] = {"scenes/main.yaml", "prefabs/Piece.yaml", "scenes/part.yaml"};
    std::map<std::string, std::string> files;
    size_t at = 0;
    for (const char* name : names) {
        const size_t cut = input.find("\n%%\n", at);
        files[name] = std::string(input.substr(at, cut == std::string_view::npos ? cut : cut - at));
        if (cut == std::string_view::npos) break;
        at = cut + 4;
    }
    rc::SceneLoadOptions options;
    options.prefabDir = "prefabs";
    options.reader = [&files](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    const rc::SceneParseResult r = rc::parseSceneText(files["scenes/main.yaml"], "scenes/main.yaml",
                                                      app::componentRegistry(), options);
    for (const rc::SceneError& e : r.errors)
        if (e.message.empty()) __builtin_trap();  // every error says what is wrong
    return 0;
}
