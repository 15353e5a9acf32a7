/*
 * Defines the SDL and SDL_ttf functions that the engine calls, so that the program links without
 * either library and loads them at run time. A call goes to the forwarder of that name, which on
 * its first run asks Symbol for the real address, keeps it in a static and from then on jumps
 * straight through it. Symbol opens the libraries on demand and shares their handles between all
 * forwarders. A failure at either stage ends the process, so forwarders never deal with a null
 * address.
 */
#include "engine/ui/SdlLibraries.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {

// Takes a library error or a bare function name and does not return, which lets the callers go on
// without a null check of their own.
[[noreturn]] void Missing(const char* what) {
    std::fprintf(stderr, "cannot load %s\n", what);
    // abort does not promise to flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void* Open(const char* file) {
    // RTLD_NOW resolves the library's function references while it is loaded, so a broken
    // installation shows up here and not in the middle of a later call. RTLD_LOCAL keeps its
    // symbols out of the program's global scope, where they would share names with the forwarders
    // below.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    // dlerror describes the latest failure, so it is read before any other dl call can replace it.
    if (!handle) Missing(dlerror());
    return handle;
}

}  // namespace

void* SdlLibraries::Symbol(Library library, const char* name) {
    // Opened once each, kept to the end of the process.
    static void* const sdl = Open("libSDL2-2.0.so.0");
    void* handle = sdl;
    if (library == Library::Ttf) {
        // Reached only by a font function, so a run that draws no text does not need the font
        // library. SDL itself has been opened before it in every case.
        static void* const ttf = Open("libSDL2_ttf-2.0.so.0");
        handle = ttf;
    }
    // Searches through the handle and not the whole program: a global search could find the
    // forwarder of the same name, which would then call itself without end.
    void* symbol = dlsym(handle, name);
    if (!symbol) Missing(name);
    return symbol;
}

}  // namespace Engine

// Each function looks its library's own up once, on its first call.
#define GOLF_SDL_FORWARD(library, result, name, parameters, arguments)                     \
    extern "C" result name parameters {                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>(                      \
            Engine::SdlLibraries::Symbol(Engine::SdlLibraries::Library::library, #name)); \
        return real arguments;                                                           \
    }

// The parameter and argument lists carry their own brackets, so their commas do not split the
// macro's arguments. The SDL_Delay line becomes a C function that looks up "SDL_Delay" and returns
// real(ms); returning a void call is allowed in C++. The signature must match the SDL header's, as
// the pointer type is taken from that declaration. SDL macros need the functions they expand to,
// so SDL_LoadWAV rests on SDL_RWFromFile and SDL_LoadWAV_RW. A function the installed library
// lacks is noticed only when it is first called.
GOLF_SDL_FORWARD(Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
GOLF_SDL_FORWARD(Sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
GOLF_SDL_FORWARD(Sdl, const char*, SDL_GetError, (void), ())
GOLF_SDL_FORWARD(Sdl, void, SDL_TLSCleanup, (void), ())
GOLF_SDL_FORWARD(Sdl, const char*, SDL_GetCurrentVideoDriver, (void), ())
GOLF_SDL_FORWARD(Sdl, int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect),
                 (display, rect))
GOLF_SDL_FORWARD(Sdl, int, SDL_GetDisplayDPI,
                 (int display, float* diagonal, float* horizontal, float* vertical),
                 (display, diagonal, horizontal, vertical))
GOLF_SDL_FORWARD(Sdl, SDL_Window*, SDL_CreateWindow,
                 (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags))
GOLF_SDL_FORWARD(Sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
GOLF_SDL_FORWARD(Sdl, void, SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h),
                 (window, w, h))
GOLF_SDL_FORWARD(Sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                 (window, w, h))
GOLF_SDL_FORWARD(Sdl, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
GOLF_SDL_FORWARD(Sdl, int, SDL_GetWindowDisplayMode, (SDL_Window * window, SDL_DisplayMode* mode),
                 (window, mode))
GOLF_SDL_FORWARD(Sdl, int, SDL_GL_SetAttribute, (SDL_GLattr attribute, int value),
                 (attribute, value))
GOLF_SDL_FORWARD(Sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
GOLF_SDL_FORWARD(Sdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
GOLF_SDL_FORWARD(Sdl, SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
GOLF_SDL_FORWARD(Sdl, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
                 (window, context))
GOLF_SDL_FORWARD(Sdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
GOLF_SDL_FORWARD(Sdl, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
GOLF_SDL_FORWARD(Sdl, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h),
                 (window, w, h))
GOLF_SDL_FORWARD(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
GOLF_SDL_FORWARD(Sdl, int, SDL_PushEvent, (SDL_Event * event), (event))
GOLF_SDL_FORWARD(Sdl, Uint64, SDL_GetPerformanceCounter, (void), ())
GOLF_SDL_FORWARD(Sdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
GOLF_SDL_FORWARD(Sdl, void, SDL_Delay, (Uint32 ms), (ms))
GOLF_SDL_FORWARD(Sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice,
                 (const char* device, int capture, const SDL_AudioSpec* desired,
                  SDL_AudioSpec* obtained, int changes),
                 (device, capture, desired, obtained, changes))
GOLF_SDL_FORWARD(Sdl, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause),
                 (device, pause))
GOLF_SDL_FORWARD(Sdl, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))
GOLF_SDL_FORWARD(Sdl, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode),
                 (file, mode))
GOLF_SDL_FORWARD(Sdl, SDL_AudioSpec*, SDL_LoadWAV_RW,
                 (SDL_RWops * source, int freeSource, SDL_AudioSpec* spec, Uint8** buffer,
                  Uint32* length),
                 (source, freeSource, spec, buffer, length))
GOLF_SDL_FORWARD(Sdl, void, SDL_FreeWAV, (Uint8 * buffer), (buffer))
GOLF_SDL_FORWARD(Sdl, int, SDL_BuildAudioCVT,
                 (SDL_AudioCVT * cvt, SDL_AudioFormat fromFormat, Uint8 fromChannels, int fromRate,
                  SDL_AudioFormat toFormat, Uint8 toChannels, int toRate),
                 (cvt, fromFormat, fromChannels, fromRate, toFormat, toChannels, toRate))
GOLF_SDL_FORWARD(Sdl, int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt))
GOLF_SDL_FORWARD(Sdl, SDL_Surface*, SDL_ConvertSurfaceFormat,
                 (SDL_Surface * surface, Uint32 format, Uint32 flags), (surface, format, flags))
GOLF_SDL_FORWARD(Sdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))

GOLF_SDL_FORWARD(Ttf, int, TTF_Init, (void), ())
GOLF_SDL_FORWARD(Ttf, int, TTF_WasInit, (void), ())
GOLF_SDL_FORWARD(Ttf, void, TTF_Quit, (void), ())
GOLF_SDL_FORWARD(Ttf, TTF_Font*, TTF_OpenFont, (const char* file, int size), (file, size))
GOLF_SDL_FORWARD(Ttf, void, TTF_CloseFont, (TTF_Font * font), (font))
GOLF_SDL_FORWARD(Ttf, void, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))
GOLF_SDL_FORWARD(Ttf, int, TTF_FontHeight, (const TTF_Font* font), (font))
GOLF_SDL_FORWARD(Ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
GOLF_SDL_FORWARD(Ttf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                 (font, text, w, h))
GOLF_SDL_FORWARD(Ttf, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 glyph), (font, glyph))
GOLF_SDL_FORWARD(Ttf, int, TTF_GlyphMetrics32,
                 (TTF_Font * font, Uint32 glyph, int* minX, int* maxX, int* minY, int* maxY,
                  int* advance),
                 (font, glyph, minX, maxX, minY, maxY, advance))
GOLF_SDL_FORWARD(Ttf, int, TTF_GetFontKerningSizeGlyphs32,
                 (TTF_Font * font, Uint32 previous, Uint32 glyph), (font, previous, glyph))
GOLF_SDL_FORWARD(Ttf, SDL_Surface*, TTF_RenderGlyph32_Blended,
                 (TTF_Font * font, Uint32 glyph, SDL_Color colour), (font, glyph, colour))
