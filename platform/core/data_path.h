#pragma once
// Where the game's files (assets/…) are found, whatever the working folder: the folder
// named by ROADCREW_ROOT, else the nearest folder holding assets/ above the working folder,
// else the nearest above the executable, else share/roadcrew beside the executable's bin
// folder (an installed game), else the project the program was built from.
// Absolute paths pass through unchanged.

#include <string>

namespace rc {

/// The project folder that holds assets/ ("" if none was found: paths stay relative).
const std::string& dataRoot();

/// `relative` (e.g. "assets/scenes/menu.yaml") inside the data root.
std::string dataPath(const std::string& relative);

}  // namespace rc
