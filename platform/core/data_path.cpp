/*
 * Tries a fixed order of candidate folders and keeps the first that fits for the rest of the run.
 * Each must hold assets/scenes, except the one from ROADCREW_ROOT, which is taken as given.
 */
#include "platform/core/data_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rc {

namespace {
namespace fs = std::filesystem;

bool holdsAssets(const fs::path& dir) {
    // With an error code, a folder that cannot be read counts as a no instead of throwing.
    std::error_code ec;
    return fs::is_directory(dir / "assets" / "scenes", ec);
}

std::string searchUp(fs::path dir) {
    std::error_code ec;
    // Checks the starting folder and at most seven above it, stopping early at the filesystem
    // root, which is its own parent.
    for (int depth = 0; depth < 8 && !dir.empty(); ++depth) {
        if (holdsAssets(dir)) return dir.string();
        const fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return {};
}

std::string findRoot() {
    if (const char* env = std::getenv("ROADCREW_ROOT"); env && *env) return env;
    std::error_code ec;
    if (auto cwd = fs::current_path(ec); !ec)
        if (auto found = searchUp(cwd); !found.empty()) return found;
    // Where this link cannot be read, the executable's candidates are skipped.
    if (auto exe = fs::read_symlink("/proc/self/exe", ec); !ec) {
        if (auto found = searchUp(exe.parent_path()); !found.empty()) return found;
        // An installed game: bin/roadcrew with its files in share/roadcrew.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "roadcrew";
        if (holdsAssets(installed)) return installed.string();
    }
#ifdef ROADCREW_SOURCE_ROOT
    // A build folder outside the project still finds the project it was built from.
    if (holdsAssets(ROADCREW_SOURCE_ROOT)) return ROADCREW_SOURCE_ROOT;
#endif
    return {};
}
}  // namespace

const std::string& dataRoot() {
    // Later changes to the working folder or the environment have no effect.
    static const std::string root = findRoot();
    return root;
}

std::string dataPath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || dataRoot().empty()) return relative;
    return (fs::path(dataRoot()) / relative).string();
}

}  // namespace rc
