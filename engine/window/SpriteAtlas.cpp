/*
 * Loads a texture atlas from a text index and the picture it names, and answers name lookups with
 * texture coordinates. Load has ReadIndex parse and check the index into local variables, then
 * takes the pixels from a mapped raw file or a decoded PNG, uploads them and turns the pixel
 * rectangles into fractions of the picture. Texture and regions change only after the checks on
 * index and picture have passed, so a Load refused by them leaves the previous atlas in use. Load
 * needs a current GL context, and so does destruction once a texture exists.
 */
#include "engine/window/SpriteAtlas.h"

#include <epoxy/gl.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/window/PngFile.h"

namespace Engine {

namespace {

// A file's bytes mapped read-only (none when it cannot be opened or is empty).
class MappedFile {
public:
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& file) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat info {};
        void* data = MAP_FAILED;
        // An empty file is left out because mmap refuses a length of zero.
        if (::fstat(fd, &info) == 0 && info.st_size > 0)
            data =
                ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        // The mapping outlives the descriptor closed above, so only the destructor's munmap has to
        // follow.
        if (data == MAP_FAILED) return nullptr;
        return std::unique_ptr<MappedFile>(new MappedFile(data, static_cast<size_t>(info.st_size)));
    }
    ~MappedFile() { ::munmap(data_, size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const void* data() const { return data_; }
    size_t size() const { return size_; }

private:
    MappedFile(void* data, size_t size) : data_(data), size_(size) {}
    void* data_;
    size_t size_;
};

}  // namespace

SpriteAtlas::~SpriteAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool SpriteAtlas::ReadIndex(const std::filesystem::path& index, std::string& picture, int& width,
                            int& height, std::unordered_map<std::string, Entry>& entries,
                            std::string& error) {
    std::ifstream in(index);
    if (!in) {
        error = "cannot open '" + index.string() + "'";
        return false;
    }
    std::string line, word;
    if (!std::getline(in, line)) {
        error = "'" + index.string() + "' is empty";
        return false;
    }
    std::istringstream head(line);
    // The picture must lie beside its index: a name with a slash or two dots is refused.
    if (!(head >> word >> picture >> width >> height) || word != "picture" || width <= 0 ||
        height <= 0 || width > PngFile::kMaxSide || height > PngFile::kMaxSide ||
        picture.find('/') != std::string::npos || picture.find("..") != std::string::npos) {
        error = "'" + index.string() + "' does not start with its picture";
        return false;
    }
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name;
        Entry e;
        if (!(fields >> name >> e.x >> e.y >> e.width >> e.height) || e.x < 0 || e.y < 0 ||
            e.width <= 0 || e.height <= 0 || e.x + e.width > width || e.y + e.height > height) {
            error = "'" + index.string() + "' line " + std::to_string(number) + " is damaged";
            return false;
        }
        // A repeated name keeps its last rectangle.
        entries[name] = e;
    }
    return true;
}

bool SpriteAtlas::Load(const std::filesystem::path& index, std::string& error) {
    std::string picture;
    int width = 0, height = 0;
    std::unordered_map<std::string, Entry> entries;
    if (!ReadIndex(index, picture, width, height, entries, error)) return false;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    const std::filesystem::path file = index.parent_path() / picture;
    std::vector<uint8_t> pixels;
    const void* upload = nullptr;
    // Declared out here so that the pages stay mapped until glTexImage2D has copied them.
    std::unique_ptr<MappedFile> mapped;
    if (file.extension() == ".rgba") {
        // Raw premultiplied pixels: what the texture takes, given to GL
        // straight from the file's pages.
        mapped = MappedFile::Open(file);
        // The size must match exactly, since glTexImage2D is given no length and reads width *
        // height * 4 bytes.
        if (!mapped || mapped->size() != bytes) {
            error = "'" + picture + "' is not the size its index says";
            return false;
        }
        upload = mapped->data();
    } else {
        auto image = PngFile::Read(file, &error);
        if (!image) return false;
        if (image->width != width || image->height != height) {
            error = "'" + picture + "' is not the size its index says";
            return false;
        }
        pixels = std::move(image->rgba);
        // Premultiplied, so that edges filter without dark fringes.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 / 255 =
            // 100, and alpha 255 leaves a colour unchanged.
            unsigned a = pixels[i + 3];
            for (size_t k = 0; k < 3; ++k)
                pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
        }
        upload = pixels.data();
    }
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload);
    // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    regions_.clear();
    // In a 256 x 128 picture the entry "64 32 64 32" becomes 0.25, 0.25, 0.5, 0.5. The top row is
    // uploaded first, so v grows downwards.
    for (const auto& [name, e] : entries)
        regions_[name] = {static_cast<float>(e.x) / width, static_cast<float>(e.y) / height,
                          static_cast<float>(e.x + e.width) / width,
                          static_cast<float>(e.y + e.height) / height};
    return true;
}

// Null for an unknown name. The pointer leads into regions_, so the next successful Load
// invalidates it.
const SpriteAtlas::Region* SpriteAtlas::Find(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace Engine
