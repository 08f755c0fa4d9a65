// Fuzzes the save reader: the input is written as the save file and opened. Whatever the
// bytes, the store opens (moving a bad file aside, or in memory), reads, writes and closes.
// Its messages about bad files go to stderr with libFuzzer's own.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/settings_store.h"

namespace {
std::string folder() {
    static const std::string dir = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "roadcrew-savefuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) __builtin_trap();
        return tmpl;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string dir = folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    const std::string file = dir + "/save.db";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        rc::SettingsStore store(file);
        for (const auto& [key, value] : store.settings()) {
            (void)store.getInt(key);
            (void)store.getFloat(key);
        }
        (void)store.events();
        store.setInt("UnlockedLevels", store.getInt("UnlockedLevels") + 1);
        store.appendEvent("fuzz", {{"n", 1}});
        store.flush();
    }
    return 0;
}
