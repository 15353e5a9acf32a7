#include "engine/window/GlContext.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

namespace {

constexpr unsigned kMostDriverThreads = 8;

// One EGL display serves every offscreen context of the process; it is never
// terminated, so a context may outlive another's window. It may be started on
// a thread of its own, waited for when the process ends: this is made before
// main and gone after everything else.
struct OffscreenDriver {
    std::once_flag once;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string why;
    std::thread start;
    ~OffscreenDriver() {
        if (start.joinable()) start.join();
    }
} driver;

EGLDisplay OffscreenDisplay(std::string& error) {
    std::call_once(driver.once, [] {
        // Surfaceless needs no X server, no GPU and no device node.
        EGLDisplay display = EGL_NO_DISPLAY;
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                               nullptr);
        if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            display = EGL_NO_DISPLAY;
            driver.why = "no EGL display";
        }
        driver.display = display;
    });
    if (driver.display == EGL_NO_DISPLAY) {
        error = driver.why;
        return EGL_NO_DISPLAY;
    }
    // The API is chosen per thread, and contexts are made on more than one.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind OpenGL";
        return EGL_NO_DISPLAY;
    }
    return driver.display;
}

}  // namespace

void GlContext::ChooseDriverThreads() {
    static std::once_flag chosen;
    std::call_once(chosen, [] {
        // The software rasteriser shades on as many threads as the machine has
        // cores unless told: half of them, up to eight, still shorten a frame's
        // waits for its pixels (the drawing thread's own work is the rest),
        // leaving the others to the game and everything else on the machine.
        if (std::getenv("LP_NUM_THREADS")) return;
        const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
        setenv("LP_NUM_THREADS", std::to_string(std::clamp(cores / 2, 1u, kMostDriverThreads)).c_str(),
               0);
    });
}

void GlContext::StartOffscreenDriver() {
    ChooseDriverThreads();
    static std::once_flag started;
    std::call_once(started, [] {
        driver.start = std::thread([] {
            std::string error;
            OffscreenDisplay(error);
        });
    });
}

std::unique_ptr<GlContext> GlContext::ForWindow(SDL_Window* window, std::string& error) {
    std::unique_ptr<GlContext> c(new GlContext);
    c->window_ = window;
    c->sdlContext_ = SDL_GL_CreateContext(window);
    if (!c->sdlContext_) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    // Vsync where the driver has it; adaptive first.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!c->Check(error)) return nullptr;
    return c;
}

std::unique_ptr<GlContext> GlContext::Offscreen(std::string& error, const GlContext* share) {
    EGLDisplay display = OffscreenDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context") &&
        !epoxy_has_egl_extension(display, "EGL_MESA_configless_context")) {
        const EGLint want[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, want, &config, 1, &count) || count < 1) {
            error = "no EGL configuration for OpenGL";
            return nullptr;
        }
    }
    EGLContext shared = share ? static_cast<EGLContext>(share->eglContext_) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, shared, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context (EGL error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext);
    c->eglDisplay_ = display;
    c->eglContext_ = context;
    if (!c->Check(error)) return nullptr;
    return c;
}

bool GlContext::Check(std::string& error) {
    MakeCurrent();
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer_ = name ? name : "";
    return true;
}

GlContext::~GlContext() {
    if (sdlContext_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
    } else if (eglContext_) {
        EGLDisplay display = static_cast<EGLDisplay>(eglDisplay_);
        if (eglGetCurrentContext() == eglContext_)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(eglContext_));
    }
}

void GlContext::MakeCurrent() {
    if (sdlContext_) {
        if (SDL_GL_GetCurrentContext() != sdlContext_)
            SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdlContext_));
    } else if (eglContext_ && eglGetCurrentContext() != eglContext_) {
        eglMakeCurrent(static_cast<EGLDisplay>(eglDisplay_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       static_cast<EGLContext>(eglContext_));
    }
}

void GlContext::Release() {
    if (sdlContext_) {
        if (SDL_GL_GetCurrentContext() == sdlContext_) SDL_GL_MakeCurrent(window_, nullptr);
    } else if (eglContext_ && eglGetCurrentContext() == eglContext_) {
        eglMakeCurrent(static_cast<EGLDisplay>(eglDisplay_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
    }
}

unsigned GlContext::CompileProgram(const char* vertexSource, const char* fragmentSource) {
    auto compile = [](GLenum kind, const char* source) {
        unsigned shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    unsigned vs = compile(GL_VERTEX_SHADER, vertexSource);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

void GlContext::Finish() {
    MakeCurrent();
    glFinish();
}

void GlContext::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace Engine
