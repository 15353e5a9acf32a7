#pragma once
#include <memory>
#include <string>

namespace Engine {
class World;
}

// Device facts the settings read at start. The device service sets its own
// implementation on each World; this one is a desktop build.
class PlatformSeam {
public:
    enum class Kind { Android, IOS, Editor, Other };
    virtual ~PlatformSeam() = default;
    virtual Kind Platform() const;
    // The Android class android.os.Build$VERSION's SDK_INT; 0 elsewhere.
    virtual int AndroidSdkInt() const;
    // The platform's operating-system description, e.g. "Android OS 10 / API-29 (QKQ1)".
    virtual std::string OperatingSystem() const;
    virtual void SetScreenNeverSleep();

    static PlatformSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<PlatformSeam> seam);
};
