#pragma once
#include <memory>
#include <string>

namespace Engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound asset, known by its name. A clip of length 0 or less has no known
// end: it plays until it is stopped.
class AudioClip {
public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
    static AudioClipPtr Create(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace Engine
