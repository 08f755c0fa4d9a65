#include "app/client/window.h"

#include "app/recording.h"
#include "app/run_loop.h"

// Owns SDL, the GL context and ImGui for the client's life. Input is turned into game
// input before the engine frame, so a tap reaches the buttons in the frame it happened,
// as on a phone; drawing follows the frame (the engine's phase 7).

#include <epoxy/gl.h>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string_view>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/synth_audio_backend.h"
#include "platform/core/log.h"
#include "platform/input/key_bindings.h"
#include "platform/render/camera_rig.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_painter.h"
#include "platform/services/clipboard.h"
#include "platform/services/quit_request.h"
#include "platform/services/share.h"
#include "platform/services/url_opener.h"
#include "platform/sound_output/mixer_audio_backend.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace app {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Taken while the program's statics are set up, just before main: the start-up time
// printed after a counted run is measured from here.
const auto kProcessStart = std::chrono::steady_clock::now();

// With ROADCREW_STARTUP_TRACE set, each step of the start-up up to the first presented
// frame is logged with the milliseconds since kProcessStart, to see where the time goes.
void startupStep(const char* step) {
    static const bool trace = std::getenv("ROADCREW_STARTUP_TRACE") != nullptr;
    if (!trace) return;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
            .count();
    char line[128];
    std::snprintf(line, sizeof line, "%s at %.1f ms", step, ms);
    rc::log(rc::LogLevel::Info, "start-up", line);
}

// The software rasteriser allocates and frees its bins for every frame it draws. With the C
// library's defaults the freed top of the heap, and blocks past its mapping threshold, go back
// to the system at once and come back as fresh pages the next frame: hundreds of page faults
// a frame on the drawing thread. The window's program keeps what it freed for reuse instead.
void keepFreedMemoryForReuse() {
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

class SdlClipboard : public rc::Clipboard {
public:
    bool setText(const std::string& text) override {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }
};

using rc::Action;

// The window's own settings, saved with the game's.
constexpr const char* kWindowWidth = "window_width";
constexpr const char* kWindowHeight = "window_height";
constexpr const char* kFullscreen = "window_fullscreen";

// The game's icon, drawn at start: a yellow road sign with a dark road and its stripe.
SDL_Surface* makeIcon() {
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int dx = std::abs(x - n / 2), dy = std::abs(y - n / 2);
            Uint8 r = 0, g = 0, b = 0, a = 0;
            if (dx + dy < n / 2 - 1) {  // the diamond sign
                r = 245, g = 184, b = 0, a = 255;
                const int road = (n / 2 - y) / 3 + 4;  // narrows toward the top
                if (y > n / 5 && dx < road) r = 40, g = 42, b = 48;
                if (y > n / 5 && dx < 2 && (y / 6) % 2 == 0) r = g = b = 240;
            }
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, r, g, b, a);
        }
    return s;
}

// The keys kept for the menus; every other key gives what the player bound it to.
bool menuKeyAction(SDL_Keycode k, Action& out) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Action::Confirm;
            return true;
        case SDLK_TAB:
            out = (SDL_GetModState() & KMOD_SHIFT) ? Action::FocusPrev : Action::FocusNext;
            return true;
        default:
            return false;
    }
}

// The arrows move a menu's focus even when the player gave them other actions.
bool arrowAction(SDL_Keycode k, Action& out) {
    switch (k) {
        case SDLK_UP:
            out = Action::Accelerate;
            return true;
        case SDLK_DOWN:
            out = Action::Brake;
            return true;
        case SDLK_LEFT:
            out = Action::SteerLeft;
            return true;
        case SDLK_RIGHT:
            out = Action::SteerRight;
            return true;
        default:
            return false;
    }
}

// A key name as SDL spells it ("w" -> "W"), or "" for no key.
std::string keyName(std::string_view name) {
    const SDL_Keycode k = SDL_GetKeyFromName(std::string(name).c_str());
    return k == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(k));
}

bool padAction(Uint8 b, Action& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = Action::Door;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = Action::Handbrake;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = Action::Pause;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = Action::ToolUp;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = Action::ToolDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = Action::ArmUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = Action::ArmDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = Action::ArmLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = Action::ArmRight;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = Action::Crusher;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = Action::Chute;
            return true;
        default:
            return false;
    }
}

}  // namespace

struct Client::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    bool sdl = false;
    std::unique_ptr<Session> session;
    std::unique_ptr<rc::render::SceneRenderer> renderer;  // lives inside the GL context
    rc::render::UiPainter painter;
    rc::render::CameraRig rig;
    rc::InputMapper input;
    Recorder* recorder = nullptr;
    SDL_GameController* pad = nullptr;
    std::map<SDL_FingerID, int> fingers;
    int padBucket = 0;  // the right stick's bucket direction last given, −1, 0 or 1
    std::map<SDL_Keycode, Action> keysDown;  // what each held key gave, let go on its release
    std::string lastScene;
    const void* lastRoot = nullptr;
    bool showStats = false, showHelp = false;
    std::vector<float> frameMs;
    size_t frameCursor = 0;
    rc::render::FrameStats stats;
    bool quit = false;
    rc::MixerAudioBackend* sound = nullptr;  // the session's sound device, if it has one
    bool shown = false;                      // the first frame has been presented
    bool warm = false;                       // warmUp() has run
    std::string failure;                     // why the window stopped on its own

    ~Impl() {
        session.reset();  // components and audio voices before the devices go
        renderer.reset();
        if (pad) SDL_GameControllerClose(pad);
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    rc::Vec2 toPixels(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {
            static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
    }

    int fingerPointer(SDL_FingerID id, bool create) {
        if (auto it = fingers.find(id); it != fingers.end()) return it->second;
        if (!create) return -1;
        int n = 1;
        for (;;) {
            bool used = false;
            for (auto& [f, p] : fingers) used |= p == n;
            if (!used) break;
            ++n;
        }
        fingers[id] = n;
        return n;
    }

    void event(const SDL_Event& e) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        rc::Engine& engine = session->engine();
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                // The windowed size the player gave it, for the next start.
                if (e.window.event == SDL_WINDOWEVENT_RESIZED &&
                    !(SDL_GetWindowFlags(window) &
                      (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)))
                    if (auto* store = engine.findSystem<rc::SettingsStore>()) {
                        store->setInt(kWindowWidth, e.window.data1);
                        store->setInt(kWindowHeight, e.window.data2);
                    }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.repeat) break;
                const SDL_Keycode k = e.key.keysym.sym;
                rc::KeyBindings& bindings = engine.system<rc::KeyBindings>();
                if (down) bindings.setDevice(rc::InputDevice::Keyboard);
                // The settings' keys screen waits for a key: it takes this one.
                if (down && bindings.offer(SDL_GetKeyName(k))) break;
                if (down && k == SDLK_ESCAPE)
                    input.back(engine);
                else if (down && k == SDLK_F3)
                    showStats = !showStats;
                else if (down && k == SDLK_F1)
                    showHelp = !showHelp;
                else if (down && k == SDLK_F11) {
                    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    if (auto* store = engine.findSystem<rc::SettingsStore>())
                        store->setInt(kFullscreen, full ? 0 : 1);
                } else if (!down) {
                    // A key lets go of what it pressed, whatever Shift or the bindings
                    // did meanwhile.
                    if (auto it = keysDown.find(k); it != keysDown.end()) {
                        const Action a = it->second;
                        keysDown.erase(it);
                        input.setAction(engine, a, false);
                    }
                } else if (Action a; menuKeyAction(k, a)) {
                    keysDown[k] = a;
                    input.setAction(engine, a, true);
                } else if (const auto bound = bindings.actionFor(SDL_GetKeyName(k))) {
                    keysDown[k] = *bound;
                    input.setAction(engine, *bound, true);
                } else if (Action arrow; arrowAction(k, arrow) && input.focused(engine)) {
                    keysDown[k] = arrow;
                    input.setAction(engine, arrow, true);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                engine.system<rc::KeyBindings>().setDevice(rc::InputDevice::Pointer);
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.pointerDown(engine, toPixels(e.button.x, e.button.y), 0,
                                      painter.adCloseRect());
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.pointerUp(engine, toPixels(e.button.x, e.button.y), 0);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    const float notches = static_cast<float>(
                        e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                    input.scroll(engine, toPixels(mx, my), notches - static_cast<float>(e.wheel.x));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.pointerMove(engine, toPixels(e.motion.x, e.motion.y), 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.type == SDL_FINGERDOWN)
                    engine.system<rc::KeyBindings>().setDevice(rc::InputDevice::Pointer);
                const rc::Vec2 p{e.tfinger.x * static_cast<float>(dw),
                                 e.tfinger.y * static_cast<float>(dh)};
                const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN)
                    input.pointerDown(engine, p, id, painter.adCloseRect());
                else if (e.type == SDL_FINGERMOTION)
                    input.pointerMove(engine, p, id);
                else {
                    input.pointerUp(engine, p, id);
                    fingers.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad) pad = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad && SDL_GameControllerGetAttached(pad) == SDL_FALSE) {
                    SDL_GameControllerClose(pad);
                    pad = nullptr;
                    input.setAnalog(0, 0, 0);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    rc::KeyBindings& bindings = engine.system<rc::KeyBindings>();
                    bindings.setDevice(rc::InputDevice::Gamepad);
                    // B, as Escape, keeps the key a settings row was waiting for.
                    if (bindings.listening() && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                        bindings.cancelListening();
                        break;
                    }
                }
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                    if (e.type == SDL_CONTROLLERBUTTONDOWN) input.back(engine);
                } else if (Action a; padAction(e.cbutton.button, a)) {
                    input.setAction(engine, a, e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            default:
                break;
        }
    }

    void pollPad() {
        if (!pad) return;
        auto axis = [&](SDL_GameControllerAxis a) {
            const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
            return std::abs(v) < 0.15f ? 0.0f : v;  // dead zone
        };
        const float ly = axis(SDL_CONTROLLER_AXIS_LEFTY);
        if (ly != 0 || axis(SDL_CONTROLLER_AXIS_LEFTX) != 0 ||
            axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) != 0)
            session->engine().system<rc::KeyBindings>().setDevice(rc::InputDevice::Gamepad);
        input.setAnalog(axis(SDL_CONTROLLER_AXIS_LEFTX),
                        std::max(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), -ly),
                        std::max(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), ly));
        // The right stick curls the bucket: up in, down out, as its keys.
        const float ry = axis(SDL_CONTROLLER_AXIS_RIGHTY);
        const int bucket = ry < -0.5f ? 1 : ry > 0.5f ? -1 : 0;
        if (bucket != padBucket) {
            rc::Engine& engine = session->engine();
            if (padBucket != 0)
                input.setAction(engine, padBucket > 0 ? Action::BucketIn : Action::BucketOut,
                                false);
            if (bucket != 0)
                input.setAction(engine, bucket > 0 ? Action::BucketIn : Action::BucketOut, true);
            padBucket = bucket;
        }
    }

    // Draws the scene and the canvases as they are now and shows them; with `capture` the
    // picture is read back first. `seconds` moves the chase camera on.
    void draw(float seconds, rc::render::Picture* capture) {
        rc::Engine& engine = session->engine();
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(window, &w, &h);
        const rc::Vec2 screen{static_cast<float>(w), static_cast<float>(h)};
        const rc::render::View view = rig.update(engine, seconds);
        // The player hears from where the view is.
        if (auto* audio = engine.findSystem<rc::AudioSystem>())
            audio->setListener(rc::listenerLooking(view.eye, view.forward, view.up));
        // A UI that covers the whole view with one colour is laid as the clear instead.
        rc::Color backdrop;
        const bool covered = painter.backdrop(engine, screen, backdrop);
        renderer->draw(engine, view, screen, covered ? &backdrop : nullptr);
        if (!shown) startupStep("scene drawn");
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        stats.meshes = renderer->drawnMeshes();
        rc::Rect focus;
        if (input.keysDrive())
            if (rc::Object* o = input.focused(engine))
                if (const auto* rt = o->getComponent<rc::RectTransform>()) focus = rt->screenRect();
        painter.setFocus(focus);
        painter.setControlsFaded(input.keysDrive());
        painter.paint(engine, rc::render::makeViewTransform(view, screen),
                      showStats ? &stats : nullptr);
        if (showHelp) {
            ImGui::SetNextWindowPos({screen.x * 0.5f, screen.y * 0.5f}, ImGuiCond_Always,
                                    {0.5f, 0.5f});
            ImGui::Begin("Keys", &showHelp,
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
            ImGui::TextUnformatted(rc::keyHelpText(engine.system<rc::KeyBindings>()).c_str());
            ImGui::End();
        }
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (!shown) startupStep("UI drawn");
        if (capture)
            *capture =
                rc::render::readFramebuffer(static_cast<int>(screen.x), static_cast<int>(screen.y));
        SDL_GL_SwapWindow(window);
        if (!shown) startupStep("first frame presented");
    }

    // What the first frame does not need waits until it has been shown: the scene's
    // shaders (the splash draws only its UI) and the clips no scene has played yet.
    void warmUp() {
        warm = true;
        if (std::string error; !renderer->prepare(error)) {
            failure = error;
            quit = true;
        }
        if (sound) sound->expectAll();
    }

    void noteFrameTime(float ms) {
        if (frameMs.size() < 120)
            frameMs.push_back(ms);
        else
            frameMs[frameCursor++ % frameMs.size()] = ms;
        std::vector<float> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        stats.frameMs = ms;
        stats.medianMs = sorted[sorted.size() / 2];
        stats.worstMs = sorted.back();
    }
};

Client::Client() : impl_(std::make_unique<Impl>()) {}
Client::~Client() = default;

Session& Client::session() {
    return *impl_->session;
}
rc::InputMapper& Client::input() {
    return impl_->input;
}

void Client::record(Recorder* recorder) {
    Impl& m = *impl_;
    m.recorder = recorder;
    if (!recorder) {
        m.input.onInput = nullptr;
        return;
    }
    recorder->screen(static_cast<float>(width()), static_cast<float>(height()));
    m.input.onInput = [recorder](const rc::InputEvent& e) { recorder->input(e); };
}

int Client::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Client::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Client::open(const Config& config, std::string& error) {
    Impl& m = *impl_;
    startupStep("opening the client");
    keepFreedMemoryForReuse();
    // Without a display SDL falls back to drivers that draw nowhere; a player would see
    // nothing while the game ran at full speed. Only a driver asked for by name is used.
    // A display that is named but did not answer (a busy server) gets a few more tries.
    auto named = [](const char* var) {
        const char* v = std::getenv(var);
        return v && *v;
    };
    const bool displayNamed = named("DISPLAY") || named("WAYLAND_DISPLAY");
    for (int attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            error = std::string("no display for the game window (") + SDL_GetError() +
                    "); run `roadcrew --headless` to play without one";
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string drv = driver ? driver : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const bool invisible =
            (drv == "offscreen" || drv == "dummy" || drv == "evdev") && !(asked && drv == asked);
        if (!invisible) break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        if (!displayNamed || attempt >= 4) {
            error = "no display for the game window (SDL found only its \"" + drv +
                    "\" driver); run `roadcrew --headless` to play without one";
            return false;
        }
        SDL_Delay(250);
    }
    m.sdl = true;
    startupStep("SDL video up");
    // The sound device opens on its own thread while the window comes up; ImGui's SDL
    // start below sets hints, so it waits until the device is open (or has failed).
    const char* wav = std::getenv("ROADCREW_AUDIO_WAV");
    const bool recordSound = wav && *wav;
    std::unique_ptr<rc::MixerAudioBackend> mixer;
    if (!recordSound && config.audio) {
        mixer = std::make_unique<rc::MixerAudioBackend>();
        mixer->openInBackground();
    }
    // The UI font is rasterised while the window and the GL driver come up. Not before:
    // with a second thread running, reading the keyboard's compose table during SDL's
    // start takes ten times as long (every character read locks its file).
    if (!m.painter.init(kFont, error)) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m.window = SDL_CreateWindow(
        "Roadcrew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        error = std::string("the game window did not open: ") + SDL_GetError();
        return false;
    }
    startupStep("window open");
    m.gl = SDL_GL_CreateContext(m.window);
    if (!m.gl) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m.window, m.gl);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    startupStep("GL context");

    IMGUI_CHECKVERSION();
    ImFontAtlas* fonts = m.painter.fonts(error);
    if (!fonts) return false;
    startupStep("font atlas built");
    std::string audioError;
    const bool audible = mixer && mixer->finishOpening(audioError);
    startupStep("sound device open");
    ImGui::CreateContext(fonts);
    ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's own is saved
    ImGui::StyleColorsDark();
    m.painter.useFonts();
    ImGui_ImplSDL2_InitForOpenGL(m.window, m.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    m.imgui = true;
    startupStep("ImGui up");
    // Its shaders are built behind the first frame, or by the first frame that draws a mesh.
    m.renderer = std::make_unique<rc::render::SceneRenderer>();

    // The window's devices: the mixer, links opened in the browser, SDL's clipboard.
    SessionDevices devices;
    if (recordSound) {
        // A recording of what the run sounds like, mixed frame by frame instead of played.
        auto backend = std::make_unique<rc::SynthAudioBackend>(false);
        std::string recordError;
        if (backend->record(wav, recordError))
            devices.audio = std::move(backend);
        else
            std::cerr << "roadcrew: " << recordError << "\n";
    } else if (audible) {
        m.sound = mixer.get();
        devices.audio = std::move(mixer);
    } else if (mixer) {
        std::cerr << "roadcrew: " << audioError << "; playing without sound\n";
        mixer.reset();
    }
    if (config.launchUrls) devices.services.urlMode = rc::UrlOpener::Mode::Launch;
    devices.services.clipboard = std::make_unique<SdlClipboard>();
    m.session = std::make_unique<Session>(config.savePath, buildScenes(), config.physics,
                                          std::move(devices));
    startupStep("session made");
    rc::Engine& engine = m.session->engine();
    if (SDL_Surface* icon = makeIcon()) {
        SDL_SetWindowIcon(m.window, icon);
        SDL_FreeSurface(icon);
    }
    if (auto* store = engine.findSystem<rc::SettingsStore>(); store && config.rememberWindow) {
        const int w = store->getInt(kWindowWidth), h = store->getInt(kWindowHeight);
        if (w >= 320 && h >= 240 && w <= 16384 && h <= 16384) SDL_SetWindowSize(m.window, w, h);
        if (store->getInt(kFullscreen) == 1)
            SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // The player's keys as saved; a saved name that is no key falls back to its default,
    // said on stderr and on the keys screen.
    rc::KeyBindings* keys = engine.findSystem<rc::KeyBindings>();
    if (!keys) keys = &engine.addSystem<rc::KeyBindings>();
    keys->setKeyNames(keyName);
    if (auto* store = engine.findSystem<rc::SettingsStore>())
        for (const std::string& problem : keys->load(*store))
            rc::log(rc::LogLevel::Warning, "keys", problem);
    engine.system<rc::UiSystem>().setScreenSize(
        {static_cast<float>(width()), static_cast<float>(height())});
    return true;
}

bool Client::frame(double seconds, rc::render::Picture* capture) {
    Impl& m = *impl_;
    const auto began = std::chrono::steady_clock::now();
    if (m.shown && !m.warm) m.warmUp();
    rc::Engine& engine = m.session->engine();
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.event(e);
    m.pollPad();
    const rc::Vec2 screen{static_cast<float>(width()), static_cast<float>(height())};
    engine.system<rc::UiSystem>().setScreenSize(screen);
    if (m.recorder) m.recorder->screen(screen.x, screen.y);

    m.input.beforeFrame(engine);
    m.session->frame(seconds);
    if (!m.shown) startupStep("first engine frame");
    const void* root = engine.roots().empty() ? nullptr : engine.roots().front().get();
    if (m.session->sceneName() != m.lastScene || root != m.lastRoot) {
        m.lastScene = m.session->sceneName();
        m.lastRoot = root;
        m.input.sceneChanged();
    }
    if (m.recorder) m.recorder->frame(seconds, *m.session);
    m.draw(static_cast<float>(seconds), capture);
    m.shown = true;
    const auto ended = std::chrono::steady_clock::now();
    m.noteFrameTime(std::chrono::duration<float, std::milli>(ended - began).count());
    return !m.quit && !engine.system<rc::QuitRequest>().requested();
}

const std::string& Client::failure() const {
    return impl_->failure;
}

void Client::redraw(rc::render::Picture* capture) {
    impl_->draw(0, capture);
}

int runWindow(const Options& options) {
    Client client;
    Client::Config config;
    config.width = options.width.value_or(1280);
    config.height = options.height.value_or(720);
    config.savePath = rc::SettingsStore::resolveSavePath(options.savePath);
    // A run that stops after a set number of frames steps fixed 1/60 s frames, so its
    // screenshot shows the same moment on any machine.
    const bool fixed = options.frames || options.screenshot || options.seconds;
    config.vsync = !fixed;
    // A counted run or a size asked for keeps its size; a player's window its last one.
    config.rememberWindow = !fixed && !options.width && !options.height;
    std::string error;
    if (!client.open(config, error)) {
        std::cerr << "roadcrew: " << error << "\n";
        return 1;
    }
    Session& session = client.session();
    Recorder recorder;
    if (options.record) {
        if (!recorder.open(*options.record, session, error)) {
            std::cerr << "roadcrew: " << error << "\n";
            return 1;
        }
        client.record(&recorder);
        recorder.start({!options.level, options.level.value_or(0)});
    }
    const bool started =
        options.level ? session.startLevel(*options.level, error) : session.launch(error);
    if (!started) {
        std::cerr << "roadcrew: " << error << "\n";
        return 1;
    }
    startupStep("first scene loaded");
    // As the headless run does: S game seconds, or S real seconds while the game is paused
    // (time scale 0), so a run that ends on a dialog still ends.
    StopRules rules;
    rules.frames = options.frames;
    rules.gameSeconds = options.seconds;
    rc::render::Picture picture;
    std::vector<double> frameMs;
    double firstFrameMs = 0;
    bool going = true, capture = false;
    RunLoop loop(session, [&](double dt) {
        const auto began = std::chrono::steady_clock::now();
        going = client.frame(dt, capture ? &picture : nullptr);
        const auto ended = std::chrono::steady_clock::now();
        if (frameMs.empty())
            firstFrameMs = std::chrono::duration<double, std::milli>(ended - kProcessStart).count();
        frameMs.push_back(std::chrono::duration<double, std::milli>(ended - began).count());
    });
    // A run of 0 frames draws none; any other draws at least the frame it ends on.
    auto last = std::chrono::steady_clock::now();
    while (loop.check(rules) != Stop::Frames) {
        double dt = kFrameSeconds;
        if (!fixed) {
            const auto now = std::chrono::steady_clock::now();
            dt = realFrameSeconds(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        const bool lastFrame = loop.endsAfter(rules, dt);
        capture = lastFrame && options.screenshot;
        loop.frame(dt);
        if (!going || lastFrame) break;
    }
    if (!client.failure().empty()) {
        std::cerr << "roadcrew: " << client.failure() << "\n";
        return 1;
    }
    const long frame = loop.frames();
    if (options.record) {
        client.record(nullptr);
        if (!recorder.finish(session, error)) {
            std::cerr << "roadcrew: " << error << "\n";
            return 1;
        }
        std::cout << "recorded " << frame << " frames to " << *options.record << "\n";
    }
    if (fixed && !frameMs.empty()) {
        // A counted run reports how fast it drew, for the frame-time benchmark.
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        const auto pick = [&](double q) {
            return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
        };
        std::printf(
            "frame time: median %.2f ms, p95 %.2f ms over %zu frames; first frame drawn %.0f ms "
            "after start\n",
            pick(0.5), pick(0.95), sorted.size(), firstFrameMs);
        std::fflush(stdout);  // before the teardown: the start-up benchmark times this line
    }
    if (options.screenshot) {
        if (picture.width == 0) {
            std::cerr << "roadcrew: the run ended before a frame was drawn; no screenshot\n";
            return 1;
        }
        if (!rc::render::writePng(*options.screenshot, picture, error)) {
            std::cerr << "roadcrew: " << error << "\n";
            return 1;
        }
        std::cout << "screenshot " << *options.screenshot << " (" << picture.width << "x"
                  << picture.height << ", frame " << frame << ")\n";
    }
    return 0;
}

}  // namespace app
