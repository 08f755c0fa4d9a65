#pragma once
// A 16-bit stereo WAV file written as it goes: the header is completed when it closes, so
// a recording of any length needs no more memory than one block.

#include <cstdint>
#include <cstdio>
#include <string>

namespace rc {

class WavFile {
public:
    WavFile() = default;
    ~WavFile();  ///< closes (completing the header) if still open
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    /// Creates the file; false with `error` naming it if it cannot be written.
    bool open(const std::string& path, int sampleRate, std::string& error);
    /// Appends `frames` interleaved stereo frames.
    void write(const int16_t* stereo, size_t frames);
    /// Completes the header and closes; false with `error` if the disk refused.
    bool close(std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t frames_ = 0;
    int rate_ = 0;
    bool failed_ = false;
};

}  // namespace rc
