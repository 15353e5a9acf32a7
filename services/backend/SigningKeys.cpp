/*
 * Loads the two signing keys from a JSON file, or makes them when the path does not exist.
 * LoadOrCreate checks the file's kind and mode before it reads any content. Create draws new keys
 * through Random and saves them before it reports success. Each failure returns false, with the
 * reason in error when the caller passed one.
 */
#include "services/backend/SigningKeys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "services/backend/RecordCodec.h"
#include "services/crypto/Crypto.h"

namespace Services {

namespace {

constexpr size_t kKeyBytes = 32;

bool RandomKey(std::string& out) {
    std::array<uint8_t, kKeyBytes> bytes{};
    if (!Crypto::RandomBytes(bytes)) return false;
    out = Crypto::Hex(bytes);
    Crypto::Wipe(bytes);
    return true;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool Create(const std::string& path, SigningKeys& out, std::string* error) {
    if (!SigningKeys::Random(out)) return Fail(error, "no random source for the signing keys");
    const std::string text =
        nlohmann::json{{"IdentityKey", out.identityKey}, {"ReceiptKey", out.receiptKey}}.dump();
    // O_EXCL: two servers starting at once never overwrite each other's keys.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot make key file " + path + ": " + std::strerror(errno));
    // The fsync makes success mean that the keys reached the disk, so a later start reads the same
    // ones.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file left here would make the next start fail as damaged instead of making
    // new keys.
    if (!written) {
        ::unlink(path.c_str());
        return Fail(error, "cannot write key file " + path);
    }
    return true;
}

}  // namespace

bool SigningKeys::Random(SigningKeys& out) {
    return RandomKey(out.identityKey) && RandomKey(out.receiptKey);
}

bool SigningKeys::LoadOrCreate(const std::string& path, SigningKeys& out, std::string* error) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails the regular-file check below.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return Fail(error, "cannot read key file " + path);
        return Create(path, out, error);
    }
    if (!S_ISREG(st.st_mode)) return Fail(error, "key file " + path + " is not a plain file");
    // Any group or other bit refuses the file: 0640 & 077 is 040, while 0600 gives 0.
    if ((st.st_mode & 077) != 0)
        return Fail(error, "key file " + path + " may be read by others (make it mode 600)");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const nlohmann::json j = ParseJson(ss.str());
    // Copies one key out, refusing a missing, non-string or under-32-character value.
    auto key = [&](const char* name, std::string& into) {
        auto it = j.is_object() ? j.find(name) : j.end();
        if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() < 32)
            return false;
        into = it->get<std::string>();
        return true;
    };
    if (!in || !key("IdentityKey", out.identityKey) || !key("ReceiptKey", out.receiptKey))
        return Fail(error, "key file " + path + " is damaged");
    return true;
}

}  // namespace Services
