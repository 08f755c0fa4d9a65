#pragma once
// Reading back what was drawn and saving it as a PNG (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace rc::render {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  ///< rows top to bottom, 4 bytes a pixel
    /// The pixel at (x, y) from the top-left, or nullptr outside the picture.
    const uint8_t* at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return &rgba[static_cast<size_t>((y * width + x) * 4)];
    }
};

/// The current GL read framebuffer's colour (call before the buffers are swapped).
Picture readFramebuffer(int width, int height);

/// Writes a PNG; false with `error` naming the file when it cannot be written.
bool writePng(const std::string& path, const Picture& picture, std::string& error);

/// Reads a PNG written by writePng (tests); false with `error` when it cannot.
bool readPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace rc::render
