#pragma once

namespace Engine {

// SDL and its font library, opened on the first call of theirs rather than
// with the program: a run that draws offscreen starts without the window,
// sound and input system's fifty-odd libraries until it asks for one of
// them. The engine calls SDL's functions as declared by SDL's headers; this
// file's source defines those it uses, each handing on to the library's own.
class SdlLibraries {
public:
    enum class Library { Sdl, Ttf };
    // The library's function `name`; a library or function that is not
    // installed ends the program with a message, as a missing library would
    // have at its start.
    static void* Symbol(Library library, const char* name);
};

}  // namespace Engine
