/*
 * Holds eight independent flags, all true by default, so an unfilled record allows every
 * direction; Fields passes each flag by name to a visitor, which can read it or write it.
 */
#pragma once

// Which of the eight wind directions a map allows.
struct UsableWindDirection {
    bool Up = true;
    bool Down = true;
    bool Left = true;
    bool LeftUp = true;
    bool LeftDown = true;
    bool Right = true;
    bool RightUp = true;
    bool RightDown = true;

    UsableWindDirection Copy() const { return *this; }

    template <class V>
    void Fields(V& v) {
        v("Up", Up);
        v("Down", Down);
        v("Left", Left);
        v("LeftUp", LeftUp);
        v("LeftDown", LeftDown);
        v("Right", Right);
        v("RightUp", RightUp);
        v("RightDown", RightDown);
    }
};
