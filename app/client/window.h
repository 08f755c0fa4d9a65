#pragma once
// The windowed client: an SDL2 window with an OpenGL 3.3 core context around one game
// session. Each frame it turns window events into the game's input, runs one engine frame,
// draws the scene and the UI canvases, and presents.

#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "platform/input/input_mapper.h"
#include "platform/render/screenshot.h"

namespace app {

/// Opens the window on the splash scene (or --level N) and runs until the player quits,
/// or --frames / --seconds is reached; --screenshot writes the last frame. Returns the
/// exit status.
int runWindow(const Options& options);

class Recorder;

class Client {
public:
    struct Config {
        int width = 1280;
        int height = 720;
        std::string savePath;
        bool audio = true;  ///< false: the silent backend, no device
        bool vsync = true;
        bool launchUrls = true;                ///< open links in the browser (false in tests)
        Physics physics = Physics::Simulated;  ///< the game simulates; input tests may not
        /// Opens at the size and the full-screen state of the last session (saved with the
        /// settings as they change) instead of `width` × `height`.
        bool rememberWindow = false;
    };

    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Opens the window, the GL context, ImGui, the renderer and the session; false with
    /// `error` (no display, no GL 3.3, missing font). The scene's shaders are built by the
    /// frame after the first one (or by the first frame that draws a mesh).
    bool open(const Config& config, std::string& error);

    Session& session();
    rc::InputMapper& input();

    /// One frame of `seconds`: events, input, the engine frame, drawing; with `capture`
    /// the drawn picture is read back before it is shown. False once the player closed
    /// the window or the game asked to quit.
    bool frame(double seconds, rc::render::Picture* capture = nullptr);
    /// Draws the game as it is now again, without running a frame (a picture of the moment
    /// the last frame left), into `capture` when given.
    void redraw(rc::render::Picture* capture = nullptr);
    /// Records every frame from now on: its inputs, screen size, seconds and state digest.
    /// The recorder must outlive the client's frames; nullptr stops recording.
    void record(Recorder* recorder);
    /// Why frame() stopped the window on its own (the GL context could not build the
    /// scene's shaders); empty otherwise.
    const std::string& failure() const;
    /// The drawable size in pixels.
    int width() const;
    int height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
