#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// The libFuzzer targets of the game's outside inputs, one function per kind of
// input. Any input must be handled without a crash, a leak, undefined behaviour
// or a broken promise of the code under test (those abort). The corpus replay
// test runs the same functions over fuzz/corpus/<name>/ on every test run.
namespace GolfFuzz {

using FuzzOne = void (*)(const uint8_t* data, size_t size);

// A course file: parsed, and built into a scene when it is accepted.
void CourseOne(const uint8_t* data, size_t size);
// JSON text: the document reader and writer, and the record reader.
void JsonOne(const uint8_t* data, size_t size);
// A cloud-function result read by the account's reply reader.
void ReplyOne(const uint8_t* data, size_t size);
// The Kez envelope: decrypting outside text, and a round trip of a plain text.
void KezOne(const uint8_t* data, size_t size);
// A table's cell feed or cache file. Byte 0 picks the table and which.
void TablesOne(const uint8_t* data, size_t size);
// A stored preferences file.
void PrefsOne(const uint8_t* data, size_t size);
// The settings file or the map tables (byte 0 picks) read by GameSetting.
void SettingsOne(const uint8_t* data, size_t size);
// Requests to the back-end service, separated by NUL bytes; the first byte of
// each picks the operation (0x7f: the name is written out before the body) and
// whether the session ticket goes with it.
void BackendOne(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder of its corpus
    FuzzOne one;
};
std::span<const Target> Targets();

}  // namespace GolfFuzz
