#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Log;

// Steps of an atomic write, for the fault hook.
enum class WriteStage { Open, Write, Sync, Rename };

// The app's data folder of one device. Game code names files as it always
// has, with a leading slash ("/SettingInfo.bytes"); the slash is joined onto
// the folder. A name that would leave the folder (a ".." part, an absolute
// path after the one slash, a NUL byte) or names nothing is refused with a log
// line, and the call answers as for a missing file.
//
// Every write is atomic: the text goes to a temporary file beside the target,
// is flushed to the disk (unless the caller waives it) and renamed over the
// target. On any failure the old
// file stays as it was, the temporary file is removed, a log line says why
// and the write answers false.
class DataFolder {
public:
    // Creates the folder when it is missing, and clears temporary files that
    // a write cut short by a crash left behind.
    DataFolder(std::filesystem::path root, Log& log);

    const std::filesystem::path& Root() const { return root_; }
    Log& GetLog() const { return log_; }

    // Full path of a file; empty when the name is refused.
    std::filesystem::path Path(std::string_view name) const;
    // True for an existing regular file.
    bool Exists(std::string_view name) const;
    // Larger files are not data of ours; reading one is refused rather than
    // trying to hold it in memory.
    static constexpr size_t MaxReadBytes = size_t{64} << 20;

    // Whole content; nothing for a missing file (quietly) or one that cannot
    // be read or is over MaxReadBytes (with a log line naming it).
    std::optional<std::string> ReadText(std::string_view name) const;
    // `sync` false: still atomic for the program (the old file or the new one),
    // but not waited onto the disk, which a power cut may undo; for logs
    // rewritten often.
    bool WriteText(std::string_view name, std::string_view text, bool sync = true);
    // True when a file was removed; false when there was none or it could not
    // be removed (the latter logged).
    bool Delete(std::string_view name);

    // Tests: answer true to make the write fail at that stage, as a full disk
    // or a lost rename would. A failed Write stage leaves half the text in the
    // temporary file first.
    std::function<bool(WriteStage)> faultHook;

private:
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;
    bool Fails(WriteStage stage) const { return faultHook && faultHook(stage); }
    void RemoveStaleTemporaries();

    std::filesystem::path root_;
    Log& log_;
};

}  // namespace Engine
