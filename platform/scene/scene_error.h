#pragma once
// One fault found in a scene file, and the list a load collects. A scene with any error is
// not instantiated; every message names the file, the line, the object path and the field.

#include <cstddef>
#include <string>
#include <vector>

namespace rc {

struct SceneError {
    std::string file;        ///< the file the faulty text is in (a prefab or include too)
    int line = 0;            ///< 1-based; 0 when the fault has no place in a file
    int column = 0;          ///< 1-based; 0 when unknown
    std::string objectPath;  ///< "/Canvas/Objective/OK"; empty for file-level faults
    std::string field;       ///< "Image.fillAmount", "position"; empty when not a field
    std::string message;

    /// "scenes/menu.yaml:12:9: /Canvas/OK: Image.fillAmount: expected a float, got \"x\"".
    std::string toString() const;
};

using SceneErrors = std::vector<SceneError>;

/// The most errors one load lists. The ones past it are only counted, and the list ends
/// with moreSceneErrors.
constexpr size_t kMaxSceneErrors = 200;

/// The line that ends a list cut at kMaxSceneErrors: "<file>: and N more".
SceneError moreSceneErrors(const std::string& file, size_t unshown);

/// Every error on its own line.
std::string joinSceneErrors(const SceneErrors& errors);

}  // namespace rc
