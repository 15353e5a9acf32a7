#pragma once
#include <functional>

// A row of a leaderboard list. Selecting a row tells whoever listens, once per change.
class LeaderBoardData {
public:
    virtual ~LeaderBoardData() = default;

    std::function<void(bool)> selectedChanged;
    int _index = 0;

    bool Selected() const { return _selected; }
    void SetSelected(bool value) {
        if (value == _selected) return;
        _selected = value;
        if (selectedChanged) selectedChanged(value);
    }

private:
    bool _selected = false;
};
