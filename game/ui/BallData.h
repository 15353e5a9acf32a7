#pragma once
#include <string>
#include <vector>

namespace Vantor::UI {

// One ball of the in-match picker.
struct RowBallDataGroup {
    std::string id;    // catalog item id
    std::string name;  // display name
    int count = 0;     // remaining uses of an own counted ball; 0 for every other ball
    std::string icon;  // the picture named by the catalog's "imagename"
    bool isMyBall = false;
    bool isExpireTime = false;  // set when shown: a shot uses the ball up
};

// Base of the picker's records.
class BallData {
public:
    virtual ~BallData() = default;
};

// One row of up to three balls, left to right.
class RowBallData : public BallData {
public:
    std::vector<RowBallDataGroup> listGroup;
};

}  // namespace Vantor::UI
