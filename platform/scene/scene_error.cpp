/*
 * Turns the faults of a load into readable text, one error to a line, leaving out the parts of a
 * location that are unset.
 */
#include "platform/scene/scene_error.h"

namespace rc {

std::string SceneError::toString() const {
    std::string s = file.empty() ? std::string("<scene>") : file;
    // Appended piecewise: g++ 12 warns falsely (-Wrestrict) on ":" + std::to_string(n).
    if (line > 0) {
        s += ':';
        s += std::to_string(line);
        if (column > 0) {
            s += ':';
            s += std::to_string(column);
        }
    }
    s += ": ";
    if (!objectPath.empty()) s += objectPath + ": ";
    if (!field.empty()) s += field + ": ";
    return s + message;
}

SceneError moreSceneErrors(const std::string& file, size_t unshown) {
    return {file, 0, 0, "", "", "and " + std::to_string(unshown) + " more"};
}

std::string joinSceneErrors(const SceneErrors& errors) {
    std::string s;
    for (const SceneError& e : errors) {
        // Separates rather than ends lines, so an empty list gives "".
        if (!s.empty()) s += '\n';
        s += e.toString();
    }
    return s;
}

}  // namespace rc
