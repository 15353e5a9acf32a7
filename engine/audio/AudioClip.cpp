/*
 * Creates clips as shared, read-only objects that several holders can use.
 */
#include "engine/audio/AudioClip.h"

namespace Engine {

AudioClipPtr AudioClip::Create(std::string name, float length) {
    return std::make_shared<const AudioClip>(std::move(name), length);
}

}  // namespace Engine
