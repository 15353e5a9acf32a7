#pragma once
#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/window/DrawList.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneExtractor.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class DrawListRenderer;
class FrameBuffer;
class GlContext;
class SceneRenderer;
class SpriteAtlas;
class World;

// The device screen of one World: a window (portrait, the 1080x1920 reference
// scaled to fit the display, resizable) or, with no display, an offscreen
// picture; both drawn with OpenGL (Mesa's software rasteriser where there is
// no GPU). Each frame it feeds the mouse as
// touch (pointer 0), Escape as the back key, closing as quit and minimising or
// hiding (not a mere focus loss) as pause to the World, steps it, and draws
// the scene from the main camera with the UI on top. An offscreen picture's GL
// context and programs are made on a thread of their own while the caller
// builds its scene, its sprite atlas on another; the first call that needs
// them waits for them.
class GameWindow {
public:
    struct Options {
        std::string title = "Golf";
        // The output size; 0: the reference scaled to the display (a window),
        // or the reference itself (offscreen).
        int width = 0;
        int height = 0;
        // Draw into memory even when a display exists.
        bool offscreen = false;
        // The sprite atlas index (see SpriteAtlas); none: sprites are plain panels.
        std::filesystem::path spriteAtlas;
        // Samples a pixel for smooth edges (1: none); 0: 4 on a GPU, none on
        // the software rasteriser, where they cost more than the frame's budget.
        int samples = 0;
        // The 3D scene drawn at 1 / this of the output's size (see
        // SceneRenderer::scaleDown); 0: chosen from the size and the driver.
        int sceneScaleDown = 0;
    };
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    GameWindow(World& world, SceneStyle style, Options options);
    // For the first thing a program does: when a window with `options` would
    // draw offscreen, starts loading the driver meanwhile.
    static void StartLoading(const Options& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False (with the reason in error()) when not even an offscreen target exists.
    bool IsOpen() const;
    const std::string& error() const;
    bool offscreen() const { return window_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    SceneExtractor& extractor() { return extractor_; }
    // What draws the pictures and the 3D scene (for tests: missing sprites,
    // what was drawn).
    const DrawListRenderer& drawer() const;
    const SceneRenderer& sceneRenderer() const;

    // Handles the window's pending events (input, size, focus, close).
    void PumpEvents();
    // Events, then one World frame of `deltaTime` (none while paused), then a
    // drawn and shown picture.
    void Frame(float deltaTime);
    // Frames on the real clock at the display rate (or the World's target frame
    // rate) until the World quits or `maxFrames` frames have run (-1: no limit).
    void Run(int maxFrames = -1);

    // Draws the World as it is now, without showing it.
    void Render();
    // Shows what Render drew in the window (nothing offscreen).
    void Show();
    // Waits until the drawing asked for is done (for timing).
    void Finish();
    // What the last Render drew.
    const DrawList& lastFrame() const { return frame_; }
    // The pixels of the last Render (a first one when none ran), rows top to
    // bottom; a window's are read back from the window itself.
    std::optional<PngFile::Image> ReadPixels();
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

    // For a program's last step, once nothing is left to draw: the GL side
    // (contexts, the driver's threads, the pictures) is not taken apart but
    // ends with the process, and once the program's own objects are gone the
    // process ends with `status` without the libraries' exit handlers (the
    // driver's among them). Output streams are flushed first. Offscreen
    // only; under the sanitizers everything is taken down as usual, for
    // their leak check.
    void EndWithTheProcess(int status);

private:
    // The GL side of the picture: context, frame buffer, drawers; `events`
    // says once SDL's events are started (see StartEvents).
    void OpenOffscreen(std::promise<bool> events);
    void MakeDrawers(const std::filesystem::path& spriteAtlas);
    // Also makes the picture's storage first, saying when it is there (false:
    // not made), and starts SDL's events.
    void LoadAtlas(const GlContext& share, std::promise<bool> storage, std::promise<bool> events);
    // SDL's events for an offscreen picture (quit requests, pushed input),
    // started on a start-up thread once the driver is in: loading SDL then
    // does not hold up loading the driver. Says whether they run.
    static bool StartEvents();
    // Takes the answer once it is there (`wait`: waits for it).
    void TakeEvents(bool wait) const;
    // Hands the atlas loaded meanwhile to the drawer (loading it here when no
    // second context could be had).
    void AwaitAtlas() const;
    // Waits until the offscreen start-up thread is done.
    void AwaitGl() const;
    void LogStart() const;
    void SetScreenSize(int width, int height);
    void Resize(int width, int height);
    int Samples() const;
    void HandleEvent(const SDL_Event& event);
    Vector2 ToScreen(int x, int y) const;
    void UpdatePause();
    float FramePeriod() const;

    World& world_;
    Options options_;
    SceneExtractor extractor_;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::unique_ptr<SceneRenderer> scene_;
    DrawList frame_;
    std::string error_;
    std::string fontPath_;
    // What the start-up said (true: an error), logged on the World's thread.
    mutable std::vector<std::pair<bool, std::string>> startLog_;
    mutable std::thread glStart_;
    mutable std::thread atlasStart_;
    mutable std::unique_ptr<SpriteAtlas> atlas_;  // loaded, not yet handed over
    mutable std::string atlasError_;
    bool atlasLoaded_ = false;
    // Set once the World's thread wants the GL side: the start-up thread
    // stops warming the driver up then.
    mutable std::atomic<bool> wanted_{false};
    SDL_Window* window_ = nullptr;
    std::unique_ptr<GlContext> gl_;
    std::unique_ptr<FrameBuffer> target_;
    bool rendered_ = false;
    bool endWithProcess_ = false;
    bool videoInit_ = false;
    mutable bool eventsInit_ = false;
    mutable std::future<bool> eventsStart_;
    int width_ = 0, height_ = 0;
    bool minimized_ = false, hidden_ = false, mouseDown_ = false;
};

}  // namespace Engine
