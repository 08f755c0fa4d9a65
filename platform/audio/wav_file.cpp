/*
 * Streams 16-bit stereo sound to disk: open() writes a header for zero frames to reserve its 44
 * bytes, write() appends and counts, and close() rewrites the header with the final count. Failed
 * writes are remembered in failed_ and reported only by close(), so its result tells whether the
 * recording is whole.
 */
#include "platform/audio/wav_file.h"

#include <cerrno>
#include <cstring>

namespace rc {

namespace {
// Stores the lowest byte first whatever the machine's own order.
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// The canonical 44-byte header of 16-bit PCM stereo.
void header(unsigned char* h, int rate, uint64_t frames) {
    const uint32_t data = static_cast<uint32_t>(frames * 4);
    std::memcpy(h, "RIFF", 4);
    // Counts what follows this field: the remaining 36 header bytes plus the data. One second at
    // 44100 Hz is 176400 data bytes, giving 176436.
    put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);  // channels
    put32(h + 24, static_cast<uint32_t>(rate));
    put32(h + 28, static_cast<uint32_t>(rate) * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
}
}  // namespace

WavFile::~WavFile() {
    std::string ignored;
    close(ignored);
}

bool WavFile::open(const std::string& path, int sampleRate, std::string& error) {
    // Completes a recording still open, so its header gets its own frame count before the fields
    // are reset.
    if (file_) close(error);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the sound recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    rate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    unsigned char h[44];
    header(h, rate_, 0);
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    return true;
}

void WavFile::write(const int16_t* stereo, size_t frames) {
    if (!file_ || frames == 0) return;
    // WAV samples are little-endian, as every machine we build for is.
    if (std::fwrite(stereo, 4, frames, file_) != frames) failed_ = true;
    frames_ += frames;
}

bool WavFile::close(std::string& error) {
    if (!file_) return true;
    unsigned char h[44];
    header(h, rate_, frames_);
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(h, 1, sizeof h, file_) == sizeof h;
    // fclose comes first in the expression so the file is closed even after an earlier failure; it
    // also flushes buffered data, which can fail here.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) error = "the sound recording " + path_ + " could not be completed";
    return ok;
}

}  // namespace rc
