#pragma once
// The share button: sends the game's title and a store link through the system's share
// sheet (on desktop, the clipboard). Both texts default to the build's settings.

#include <string>

#include "platform/core/component.h"

namespace game {

class ShareApp : public rc::Behaviour<ShareApp> {
public:
    static constexpr const char* kTypeName = "ShareApp";
    static void describe(rc::TypeBuilder<ShareApp>& t);

    ShareApp();

    std::string subject;  ///< the game's title, from the build's settings
    std::string body;     ///< a store link, from the build's settings

    void shareText();
};

}  // namespace game
