/*
 * Reads, writes and deletes files under one root folder, reporting trouble through the log and the
 * return value. The calls that take a name pass it through Resolve first, so the refusal rules
 * live in one place and a refused name touches no file. WriteText fills a temporary file,
 * optionally flushes it, then renames it over the target; that order keeps the old content intact
 * until the new is complete. A crash in between can leave a temporary file, whose name pattern the
 * constructor's sweep recognises.
 */
#include "engine/files/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TempMark = ".tmp-";
constexpr size_t TempRandomChars = 6;  // mkstemp's XXXXXX

// The name as it may appear in a log line: control bytes shown as '?'.
std::string Printable(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // The cast matters where char is signed: bytes of 0x80 and up would be negative, and UTF-8
    // letters would turn into '?'.
    for (char c : name) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

std::string ErrorText(int err) {
    return std::strerror(err);
}

// Matches the names WriteText builds: '.', the file name, TempMark, six characters. For
// ".a.tmp-Xy12Zq" (13 characters) the mark is compared at 13 - 6 - 5 = 2. The length test keeps
// that subtraction from wrapping below zero.
bool IsTemporaryName(const std::string& file) {
    if (file.size() < 1 + TempMark.size() + TempRandomChars || file[0] != '.') return false;
    return file.compare(file.size() - TempRandomChars - TempMark.size(), TempMark.size(),
                        TempMark) == 0;
}

}  // namespace

DataFolder::DataFolder(fs::path root, Log& log) : root_(std::move(root)), log_(log) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec || !fs::is_directory(root_, ec))
        log_.Error("[DataFolder] Cannot use " + root_.string() +
                   " as the data folder: " + (ec ? ec.message() : "not a folder"));
    RemoveStaleTemporaries();
}

void DataFolder::RemoveStaleTemporaries() {
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsTemporaryName(it->path().filename().string())) continue;
        std::error_code rm;
        fs::remove(it->path(), rm);
    }
}

std::optional<fs::path> DataFolder::Resolve(std::string_view name) const {
    std::string_view rest = name;
    // Only one slash goes: "//etc/x" leaves "/etc/x", which is refused below, since joining an
    // absolute path with / would discard root_.
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const char* why = nullptr;
    fs::path relative(rest);
    if (rest.empty() || rest.back() == '/') {
        why = "names no file";
    } else if (rest.find('\0') != std::string_view::npos) {
        why = "holds a NUL byte";
    } else if (relative.is_absolute() || relative.has_root_path()) {
        why = "is an absolute path";
    } else {
        // Compares whole parts, so "a..b" is accepted while "a/../b" is refused even though it
        // would stay inside.
        for (const fs::path& part : relative)
            if (part == "..") why = "leaves the data folder";
    }
    if (why) {
        log_.Warning("[DataFolder] Refused file name \"" + Printable(name) + "\": " + why);
        return std::nullopt;
    }
    return root_ / relative;
}

fs::path DataFolder::Path(std::string_view name) const {
    return Resolve(name).value_or(fs::path());
}

bool DataFolder::Exists(std::string_view name) const {
    std::optional<fs::path> path = Resolve(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
    std::optional<fs::path> path = Resolve(name);
    if (!path) return std::nullopt;
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            log_.Warning("[DataFolder] Cannot read " + Printable(name) + ": " + ErrorText(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Opening a folder read-only succeeds, so the type is checked here, on the open descriptor:
    // the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log_.Warning("[DataFolder] Cannot read " + Printable(name) + ": not a file");
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > MaxReadBytes) {
        log_.Warning("[DataFolder] Cannot read " + Printable(name) + ": larger than " +
                     std::to_string(MaxReadBytes) + " bytes");
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    // Reads until end of file rather than relying on st_size; a read interrupted by a signal
    // (EINTR) is simply repeated.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
            if (text.size() > MaxReadBytes) {  // grew while we read
                log_.Warning("[DataFolder] Cannot read " + Printable(name) + ": larger than " +
                             std::to_string(MaxReadBytes) + " bytes");
                ::close(fd);
                return std::nullopt;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            log_.Warning("[DataFolder] Cannot read " + Printable(name) + ": " + ErrorText(errno));
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

bool DataFolder::WriteText(std::string_view name, std::string_view text, bool sync) {
    std::optional<fs::path> path = Resolve(name);
    if (!path) return false;

    auto fail = [&](const char* stage, const std::string& why) {
        log_.Error("[DataFolder] Could not write " + Printable(name) + " (" + stage + "): " + why +
                   "; the old file is kept");
        return false;
    };

    // The temporary file sits beside the target so the rename stays on one disk.
    std::string tempFile(1, '.');
    tempFile += path->filename().string();
    tempFile += TempMark;
    tempFile.append(TempRandomChars, 'X');
    std::string tempName = (path->parent_path() / tempFile).string();
    // mkostemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');

    if (Fails(WriteStage::Open)) return fail("open", "simulated failure");
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("open", ErrorText(errno));

    // For failures once the temporary file exists. Callers build the reason text first, so close
    // and unlink cannot overwrite the errno it reports.
    auto discard = [&](const char* stage, const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.data());
        return fail(stage, why);
    };

    size_t toWrite = text.size();
    bool simulatedWriteFailure = Fails(WriteStage::Write);
    if (simulatedWriteFailure) toWrite /= 2;
    for (size_t done = 0; done < toWrite;) {
        ssize_t n = ::write(fd, text.data() + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return discard("write", ErrorText(errno));
        }
        done += static_cast<size_t>(n);
    }
    if (simulatedWriteFailure) return discard("write", "simulated failure");

    if (sync && Fails(WriteStage::Sync)) return discard("sync", "simulated failure");
    // Flushed before the rename; otherwise a power cut could leave the new name on incomplete
    // data.
    if (sync && ::fsync(fd) != 0) return discard("sync", ErrorText(errno));
    int closed = ::close(fd);
    // Cleared even when close failed, so that discard does not close the descriptor again.
    fd = -1;
    if (closed != 0) return discard("write", ErrorText(errno));

    if (Fails(WriteStage::Rename)) return discard("rename", "simulated failure");
    if (::rename(temp.data(), path->c_str()) != 0) return discard("rename", ErrorText(errno));

    if (!sync) return true;
    // Make the rename itself survive a power cut; the data is safe either way.
    int dir = ::open(path->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already taken effect, so a failure here does not turn the result
    // into false.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool DataFolder::Delete(std::string_view name) {
    std::optional<fs::path> path = Resolve(name);
    if (!path) return false;
    std::error_code ec;
    // Looks at a link itself, not its target, so a dangling link can be deleted too.
    fs::file_status st = fs::symlink_status(*path, ec);
    if (!fs::exists(st)) return false;
    // fs::remove would delete an empty folder, so folders are turned away here.
    if (fs::is_directory(st)) {
        log_.Warning("[DataFolder] Cannot delete " + Printable(name) + ": it is a folder");
        return false;
    }
    if (!fs::remove(*path, ec)) {
        // No error code means the file vanished since the check above; that answers false without
        // a log line.
        if (ec) log_.Warning("[DataFolder] Cannot delete " + Printable(name) + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace Engine
