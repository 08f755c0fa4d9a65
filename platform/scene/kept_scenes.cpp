/*
 * Keeps recently used scenes in a short list and hands them out as shared, read-only pointers. The
 * mutex covers the list alone: lookUp() takes a reference to an entry, and find() then reads files
 * without holding up other threads. An entry whose files no longer match stays listed until keep()
 * replaces it under the same key or newer ones push it out.
 */
#include "platform/scene/kept_scenes.h"

#include <algorithm>

namespace rc {

std::shared_ptr<const KeptScenes::Entry> KeptScenes::lookUp(const KeptSceneKey& key) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e->key == key; });
    if (it == entries_.end()) return nullptr;
    // Moves the hit to the front and the ones before it back by one: a hit on C in A B C gives C A
    // B.
    std::rotate(entries_.begin(), it, it + 1);
    return entries_.front();
}

std::shared_ptr<const SceneDesc> KeptScenes::find(const KeptSceneKey& key,
                                                  const SceneFileReader& read,
                                                  PreReadFiles& preRead) {
    // The entry is immutable and shared, so the files are read and compared unlocked.
    const std::shared_ptr<const Entry> entry = lookUp(key);
    if (!entry) return nullptr;
    const std::vector<std::string>& files = entry->scene->files;
    for (size_t i = 0; i < files.size(); ++i) {
        auto [at, fresh] = preRead.try_emplace(files[i]);
        if (fresh) at->second = read(files[i]);
        if (!at->second || *at->second != entry->texts[i]) return nullptr;
    }
    return entry->scene;
}

void KeptScenes::keep(const KeptSceneKey& key, std::shared_ptr<const SceneDesc> scene,
                      std::vector<std::string> texts) {
    // find() uses one index for both lists, so their lengths must agree.
    if (!scene || texts.size() != scene->files.size()) return;
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->scene = std::move(scene);
    entry->texts = std::move(texts);
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) { return e->key == key; });
    entries_.insert(entries_.begin(), std::move(entry));
    if (entries_.size() > kCapacity) entries_.resize(kCapacity);
}

void KeptScenes::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

KeptScenes& keptScenes() {
    static KeptScenes scenes;
    return scenes;
}

}  // namespace rc
