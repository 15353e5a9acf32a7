/*
 * Grows and fills a byte buffer that starts in storage inside the writer and moves to the heap
 * once it is outgrown. Writes append through Grow, which calls Reserve when room runs out. The
 * first failure sticks: later writes may still append, but the flag stays until Reset or an
 * assignment, so a caller can check once at the end.
 */
#include "engine/net/NetworkWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/net/Utf8.h"

namespace Engine::Net {

bool operator==(ByteView a, ByteView b) {
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

NetworkWriter::NetworkWriter(const NetworkWriter& o) : failed_(o.failed_) {
    // Copies the bytes rather than the pointer, since data_ may point into the other writer's
    // inline buffer.
    WriteBytes(o.data_, o.size_);
    if (o.error_) error_ = std::make_unique<std::string>(*o.error_);
}

NetworkWriter& NetworkWriter::operator=(const NetworkWriter& o) {
    if (this == &o) return *this;
    size_ = 0;
    WriteBytes(o.data_, o.size_);
    failed_ = o.failed_;
    error_ = o.error_ ? std::make_unique<std::string>(*o.error_) : nullptr;
    return *this;
}

void NetworkWriter::Reserve(size_t size) {
    // Doubling keeps appends amortised.
    size_t capacity = std::max(size, capacity_ * 2);
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (size_) std::memcpy(bigger.get(), data_, size_);
    // Frees any earlier heap block, so the copy has to come first; pointers from an earlier Grow
    // are dead afterwards.
    heap_ = std::move(bigger);
    data_ = heap_.get();
    capacity_ = capacity;
}

void NetworkWriter::PatchOutside() { Fail("length patch outside the written bytes"); }

bool NetworkWriter::WriteString(std::string_view s) {
    if (s.size() > MaxStringBytes) {
        Fail("string of " + std::to_string(s.size()) + " bytes is too long to send (limit " +
             std::to_string(MaxStringBytes) + ")");
        return false;
    }
    if (!Utf8::IsValid(s)) {
        Fail("string is not valid UTF-8");
        return false;
    }
    // Both checks come before this, so a refused string leaves no bytes and the length fits its
    // two-byte prefix.
    uint8_t* p = Grow(2 + s.size());
    WireBytes::PutU16(p, static_cast<uint16_t>(s.size()));
    if (!s.empty()) std::memcpy(p + 2, s.data(), s.size());
    return true;
}

bool NetworkWriter::WriteStringArray(const std::vector<std::string>& items) {
    if (items.size() > MaxArrayCount) {
        Fail("string array of " + std::to_string(items.size()) + " entries is too long to send");
        return false;
    }
    WriteUInt16(static_cast<uint16_t>(items.size()));
    // A bad entry leaves the count and the entries before it in the buffer; the failed flag marks
    // them as not to be sent.
    for (const auto& s : items)
        if (!WriteString(s)) return false;
    return true;
}

void NetworkWriter::WriteBytes(const uint8_t* data, size_t size) {
    if (size) std::memcpy(Grow(size), data, size);
}

const std::string& NetworkWriter::Error() const {
    static const std::string none;
    return error_ ? *error_ : none;
}

void NetworkWriter::Fail(std::string reason) {
    if (failed_) return;  // the first reason is the useful one
    failed_ = true;
    error_ = std::make_unique<std::string>(std::move(reason));
}

void NetworkWriter::ClearFailure() {
    failed_ = false;
    error_.reset();
}

}  // namespace Engine::Net
