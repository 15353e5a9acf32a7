#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
}

// One entry of the day's ad-movie box list: taken (stamped), the next one (lit when it
// can be taken now), or still to come.
class RewardAdMovieBox : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gameObjectONs;
    Engine::Ref<Engine::GameObject> gameObjectOFFs;
    Engine::Ref<Engine::GameObject> bubbleEffect;
    Engine::Ref<Engine::GameObject> completeStamp;
    int index = 1;  // the entry's number among the day's boxes, from 1

    void NewUpdateData();
};
