#include "engine/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/FrameBuffer.h"
#include "engine/window/GlContext.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/SpriteAtlas.h"
#include "engine/window/UiExtractor.h"

namespace Engine {

namespace {

constexpr float kLongestFrame = 0.25f;  // a stall is not replayed as one huge step

// Whether a screen may exist: asked of SDL only when a driver is named or a
// desktop session is there, so headless runs stay quiet.
bool MayHaveDisplay() {
#if defined(__linux__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// SDL's drivers without a screen: we draw into our own picture instead.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

}  // namespace

void GameWindow::StartLoading(const Options& options) {
    if (options.offscreen || !MayHaveDisplay()) GlContext::StartOffscreenDriver();
}

GameWindow::GameWindow(World& world, SceneStyle style, Options options)
    : world_(world), options_(std::move(options)), extractor_(std::move(style)) {
    GlContext::ChooseDriverThreads();
    if (extractor_.style().fontPath.empty()) extractor_.style().fontPath = Font::DefaultPath();
    fontPath_ = extractor_.style().fontPath;
    int w = options_.width, h = options_.height;
    std::string why;  // no window: the reason
    if (options_.offscreen) {
        why = "offscreen asked for";
    } else if (!MayHaveDisplay()) {
        why = "no display";
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")";
    } else if (IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no display";
    } else {
        videoInit_ = true;
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, kReferenceWidth, kReferenceHeight};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
                usable = {0, 0, kReferenceWidth, kReferenceHeight};
            float scale = std::min(
                {usable.w * 0.95f / kReferenceWidth, usable.h * 0.9f / kReferenceHeight, 1.f});
            w = std::max(1, static_cast<int>(kReferenceWidth * scale));
            h = std::max(1, static_cast<int>(kReferenceHeight * scale));
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window_ = SDL_CreateWindow(
            options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            SDL_SetWindowMinimumSize(window_, 180, 320);
            gl_ = GlContext::ForWindow(window_, why);
        } else {
            why = std::string("no window (") + SDL_GetError() + ")";
        }
        if (!gl_) {
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (!gl_) {
        if (!options_.offscreen) world_.log.Info("window: " + why + "; drawing offscreen");
        if (w <= 0 || h <= 0) w = kReferenceWidth, h = kReferenceHeight;
        // Events still flow offscreen: quit requests, and whatever a driver or
        // a test pushes; they start with the GL side.
        std::promise<bool> events;
        eventsStart_ = events.get_future();
        // The layout has its size at once; the driver loads meanwhile.
        SetScreenSize(w, h);
        glStart_ = std::thread(
            [this, events = std::move(events)]() mutable { OpenOffscreen(std::move(events)); });
        return;
    }
    MakeDrawers(options_.spriteAtlas);
    LogStart();
    int ow = w, oh = h;
    SDL_GL_GetDrawableSize(window_, &ow, &oh);
    Resize(ow, oh);
    world_.log.Info("window: " + std::to_string(width_) + "x" + std::to_string(height_) + " on " +
                    gl_->renderer());
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::Of(world_).dpi = dpi;
}

// On the start-up thread: nothing here touches the World; what it has to say
// is logged once it is done.
void GameWindow::OpenOffscreen(std::promise<bool> events) {
    std::string error;
    std::unique_ptr<GlContext> gl = GlContext::Offscreen(error);
    if (!gl) {
        events.set_value(StartEvents());
        error_ = "no offscreen picture: " + error;
        startLog_.push_back({true, "window: " + error_});
        return;
    }
    gl_ = std::move(gl);
    target_ = std::make_unique<FrameBuffer>();
    // The sprite atlas, the largest upload, goes up on a second context of the
    // same objects while this one makes the rest and the game draws its first
    // scene; the picture's storage goes first there.
    std::future<bool> storage;
    if (!options_.spriteAtlas.empty()) {
        std::promise<bool> made;
        storage = made.get_future();
        atlasStart_ = std::thread([this, share = gl_.get(), made = std::move(made),
                                   events = std::move(events)]() mutable {
            LoadAtlas(*share, std::move(made), std::move(events));
        });
    } else {
        events.set_value(StartEvents());
    }
    MakeDrawers({});
    if (!storage.valid() || !storage.get()) target_->Allocate(width_, height_, Samples());
    if (!target_->Attach()) {
        startLog_.push_back({true, "window: no frame buffer of " + std::to_string(width_) + "x" +
                                       std::to_string(height_)});
    } else {
        // Until the World's thread wants the picture (it may still be
        // building the scene), the first frame's shader code is made here.
        auto wanted = [this] { return wanted_.load(std::memory_order_relaxed); };
        target_->Bind();
        if (!extractor_.style().solids) scene_->Warm(width_, height_, wanted);
        drawer_->Warm(wanted);
        target_->Bind();
    }
    gl_->Release();
}

// On the atlas thread.
void GameWindow::LoadAtlas(const GlContext& share, std::promise<bool> storage,
                           std::promise<bool> events) {
    events.set_value(StartEvents());
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::Offscreen(error, &share);
    if (!context) {
        storage.set_value(false);
        return;  // the storage made on the start-up thread, the atlas on the World's, instead
    }
    target_->Allocate(width_, height_, Samples());
    context->Finish();  // whole before the drawing context attaches it
    storage.set_value(true);
    auto atlas = std::make_unique<SpriteAtlas>();
    if (atlas->Load(options_.spriteAtlas, atlasError_)) {
        context->Finish();  // whole before another context samples it
        atlas_ = std::move(atlas);
    }
    context->Release();
    atlasLoaded_ = true;
}

void GameWindow::AwaitAtlas() const {
    if (!atlasStart_.joinable()) return;
    atlasStart_.join();
    gl_->MakeCurrent();
    if (!atlasLoaded_) {
        atlas_ = std::make_unique<SpriteAtlas>();
        if (!atlas_->Load(options_.spriteAtlas, atlasError_)) atlas_.reset();
    }
    if (!atlasError_.empty()) world_.log.Warning("window: no sprite pictures: " + atlasError_);
    drawer_->UseAtlas(std::move(atlas_), atlasError_);
}

void GameWindow::MakeDrawers(const std::filesystem::path& spriteAtlas) {
    if (!target_) target_ = std::make_unique<FrameBuffer>();
    drawer_ = std::make_unique<DrawListRenderer>(spriteAtlas);
    scene_ = std::make_unique<SceneRenderer>();
    scene_->scaleDown = options_.sceneScaleDown;
    drawer_->fontPath = fontPath_;
    if (!drawer_->atlasError().empty())
        startLog_.push_back({false, "window: no sprite pictures: " + drawer_->atlasError()});
}

void GameWindow::LogStart() const {
    for (const auto& [error, text] : startLog_) {
        if (error)
            world_.log.Error(text);
        else
            world_.log.Warning(text);
    }
    startLog_.clear();
}

bool GameWindow::StartEvents() {
    const bool started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // SDL keeps some state per thread it was called on: this one's goes now.
    SDL_TLSCleanup();
    return started;
}

void GameWindow::TakeEvents(bool wait) const {
    if (!eventsStart_.valid()) return;
    if (!wait && eventsStart_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    eventsInit_ = eventsStart_.get();
}

void GameWindow::AwaitGl() const {
    if (!glStart_.joinable()) return;
    wanted_ = true;
    glStart_.join();
    TakeEvents(true);
    LogStart();
    // Current on the World's thread from now on, as a window's is from the start.
    if (gl_) gl_->MakeCurrent();
}

bool GameWindow::IsOpen() const {
    AwaitGl();
    return gl_ != nullptr;
}

const std::string& GameWindow::error() const {
    AwaitGl();
    return error_;
}

const DrawListRenderer& GameWindow::drawer() const {
    AwaitGl();
    if (drawer_) AwaitAtlas();
    return *drawer_;
}

const SceneRenderer& GameWindow::sceneRenderer() const {
    AwaitGl();
    return *scene_;
}

GameWindow::~GameWindow() {
    AwaitGl();
    if (atlasStart_.joinable()) atlasStart_.join();
    if (endWithProcess_) {
        // The system frees all of it at once when the process ends.
        (void)drawer_.release();
        (void)scene_.release();
        (void)target_.release();
        (void)gl_.release();
        (void)atlas_.release();
    }
    if (gl_) gl_->MakeCurrent();
    atlas_.reset();
    drawer_.reset();
    scene_.reset();
    target_.reset();
    gl_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int GameWindow::Samples() const {
    if (options_.samples > 0) return options_.samples;
    const std::string& name = gl_->renderer();
    const bool software = name.find("llvmpipe") != std::string::npos ||
                          name.find("softpipe") != std::string::npos;
    return software ? 1 : 4;
}

void GameWindow::Resize(int width, int height) {
    SetScreenSize(width, height);
    gl_->MakeCurrent();
    if (!target_->Resize(width_, height_, Samples()))
        world_.log.Error("window: no frame buffer of " + std::to_string(width_) + "x" +
                         std::to_string(height_));
}

void GameWindow::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    rendered_ = false;
    Screen& screen = Screen::Of(world_);
    screen.width = width_;
    screen.height = height_;
    World::Scope scope(world_);
    Canvas::ForceUpdateCanvases(world_);
}

Vector2 GameWindow::ToScreen(int x, int y) const {
    // Window points to output pixels (they differ on high-density screens),
    // origin moved to the bottom left.
    int ww = width_, wh = height_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(width_) / ww : 1.f;
    float sy = wh > 0 ? static_cast<float>(height_) / wh : 1.f;
    return {(x + 0.5f) * sx, height_ - (y + 0.5f) * sy};
}

void GameWindow::UpdatePause() {
    // A desktop window loses the focus to any other window while its player still
    // watches it: only a minimised or hidden window is in the background.
    world_.SetPaused(minimized_ || hidden_);
}

void GameWindow::HandleEvent(const SDL_Event& e) {
    Input& input = world_.GetSystem<Input>();
    switch (e.type) {
        case SDL_QUIT:
            world_.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = e.window.data1, h = e.window.data2;
                    SDL_GL_GetDrawableSize(window_, &w, &h);
                    Resize(w, h);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A drag cut off by the focus change ends where it was.
                    if (mouseDown_) input.PointerUp(0, input.mousePosition());
                    mouseDown_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = e.window.event == SDL_WINDOWEVENT_HIDDEN;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    UpdatePause();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    world_.Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                input.PointerDown(0, ToScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) input.PointerMove(0, ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input.PointerUp(0, ToScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                input.PressBackKey();
            break;
        case SDL_TEXTINPUT:
            if (EventSystem* events = EventSystem::Current(world_)) events->TextInput(e.text.text);
            break;
        default:
            break;
    }
}

void GameWindow::PumpEvents() {
    TakeEvents(false);  // none could be pushed before they started
    if (!window_ && !eventsInit_) return;
    World::Scope scope(world_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void GameWindow::Render() {
    World::Scope scope(world_);
    frame_.Clear();
    frame_.width = width_;
    frame_.height = height_;
    Camera* camera = SceneExtractor::MainCamera(world_);
    const bool scene3d = !extractor_.style().solids;
    // Once GL is up, the scene's shadow map goes first: the rasteriser makes
    // it while the frame is extracted.
    if (scene3d && !glStart_.joinable() && gl_) {
        gl_->MakeCurrent();
        target_->Bind();
        scene_->Prepare(world_, camera, extractor_.style(), width_, height_);
    }
    extractor_.Extract(world_, camera, frame_);
    UiExtractor::Extract(world_, frame_);
    // The first frame's extraction runs while the GL start-up may still be.
    if (!IsOpen()) return;
    gl_->MakeCurrent();
    target_->Bind();
    if (scene3d) scene_->Draw(world_, camera, extractor_.style(), width_, height_);
    AwaitAtlas();
    drawer_->Draw(frame_, !scene3d);
    target_->Resolve();
    rendered_ = true;
}

void GameWindow::Finish() {
    if (IsOpen()) gl_->Finish();
}

void GameWindow::Show() {
    if (!window_) return;
    target_->BlitToWindow(width_, height_);
    gl_->Swap();
}

void GameWindow::Frame(float deltaTime) {
    PumpEvents();
    if (world_.quitRequested()) return;
    if (!world_.paused()) world_.Step(deltaTime);
    Render();
    Show();
}

float GameWindow::FramePeriod() const {
    float display = 1.f / 60.f;
    if (window_) {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            display = 1.f / mode.refresh_rate;
    }
    const TimeState& t = world_.time;
    if (t.vSyncCount > 0) return display * t.vSyncCount;
    if (t.targetFrameRate > 0) return 1.f / t.targetFrameRate;
    return display;
}

void GameWindow::Run(int maxFrames) {
    if (!IsOpen()) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; (maxFrames < 0 || frame < maxFrames) && !world_.quitRequested();) {
        if (world_.paused()) {
            // Nothing runs while the game is in the background; the time away
            // is not a frame.
            PumpEvents();
            SDL_Delay(50);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / frequency);
        last = now;
        Frame(std::min(dt, kLongestFrame));
        ++frame;
        // Vsync paces most windows; without it, wait out the rest of the period.
        float spent = static_cast<float>((SDL_GetPerformanceCounter() - now) / frequency);
        float rest = FramePeriod() - spent;
        if (rest > 0.002f) SDL_Delay(static_cast<Uint32>(rest * 1000.f) - 1);
    }
}

std::optional<PngFile::Image> GameWindow::ReadPixels() {
    if (!IsOpen()) return std::nullopt;
    if (!rendered_) Render();
    gl_->MakeCurrent();
    // A window's picture is read from the window's own back buffer, where the
    // frame is copied as it would be shown.
    if (window_) target_->BlitToWindow(width_, height_);
    return target_->Read(window_ != nullptr);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

int endStatus = 0;

// Registered last, so run first at exit, once main's objects are gone.
void EndNow() {
    std::fflush(nullptr);
    std::_Exit(endStatus);
}

}  // namespace

void GameWindow::EndWithTheProcess(int status) {
    // A real window is closed as usual: the desktop sees it go at once.
    if (kSanitized || endWithProcess_ || window_) return;
    endWithProcess_ = true;
    endStatus = status;
    std::atexit(EndNow);
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!IsOpen()) {
        if (error) *error = "cannot read the picture: no drawing context";
        return false;
    }
    if (!rendered_) Render();
    gl_->MakeCurrent();
    if (window_) target_->BlitToWindow(width_, height_);
    // Read back a band at a time, each squeezed while the next is read, in the
    // byte order the picture is stored in; the PNG writer turns GL's rows and
    // orders the bytes itself.
    return PngFile::WriteFetched(
        file, width_, height_, {.bottomUp = true, .bgra = true},
        [&](int firstRow, int rows, uint8_t* pixels) {
            target_->ReadRows(height_ - firstRow - rows, rows, pixels, true, window_ != nullptr);
            return true;
        },
        error);
}

}  // namespace Engine
