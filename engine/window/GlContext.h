#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

// An OpenGL 3.3 core context: the window's own (through SDL) or, with no
// display, one without any surface (EGL on Mesa's software rasteriser where no
// GPU exists), drawing only into frame buffers of our own.
class GlContext {
public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Null, and why in `error`, when the window cannot have a context.
    static std::unique_ptr<GlContext> ForWindow(SDL_Window* window, std::string& error);
    // `share`: an offscreen context whose textures and buffers this one shares
    // (for loading on another thread).
    static std::unique_ptr<GlContext> Offscreen(std::string& error,
                                                const GlContext* share = nullptr);
    // Starts loading and initialising the offscreen driver, the slowest part
    // of the first Offscreen, on a thread of its own; that call then waits
    // for it. Ends with the process, which waits for it.
    static void StartOffscreenDriver();
    // Sets how many threads the software rasteriser shades on (unless the
    // environment says), for the driver loaded later; on the main thread,
    // before any other thread may read the environment.
    static void ChooseDriverThreads();

    void MakeCurrent();
    // Leaves it current on no thread, so that another may take it.
    void Release();
    // Shows the window's back buffer (nothing offscreen).
    void Swap();
    // Waits until everything asked of GL is drawn.
    void Finish();
    // A linked shader program of the current context from GLSL sources.
    static unsigned CompileProgram(const char* vertexSource, const char* fragmentSource);
    bool offscreen() const { return window_ == nullptr; }
    // What draws ("llvmpipe ...", a GPU's name).
    const std::string& renderer() const { return renderer_; }

private:
    GlContext() = default;
    bool Check(std::string& error);

    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    void* eglDisplay_ = nullptr;
    void* eglContext_ = nullptr;
    std::string renderer_;
};

}  // namespace Engine
