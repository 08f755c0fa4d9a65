/*
 * Copies the current framebuffer into a top-down RGBA picture and moves such pictures to and from
 * PNG files. The two file functions report failure by returning false with a message in `error`,
 * while the framebuffer read reports none.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>

#include <cerrno>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace rc::render {

Picture readFramebuffer(int width, int height) {
    Picture p;
    p.width = width, p.height = height;
    p.rgba.resize(static_cast<size_t>(width * height * 4));
    // An alignment of 8 left set earlier would pad a 3-pixel row from 12 bytes to 16 and overrun
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // GL rows run bottom-up; pictures run top-down.
    const size_t row = static_cast<size_t>(width * 4);
    std::vector<uint8_t> tmp(row);
    // Stops at the middle: with height 5, rows 0/4 and 1/3 swap and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &p.rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &p.rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
    return p;
}

bool writePng(const std::string& path, const Picture& picture, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "no picture to write to " + path;
        return false;
    }
    // Cleared so that an older failure's errno is not reported as this one's.
    errno = 0;
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        error = "could not write the screenshot " + path +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Picture& picture, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA whatever channels the file has; `picture` stays untouched on
    // failure.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "could not read " + path + ": " + stbi_failure_reason();
        return false;
    }
    picture.width = w, picture.height = h;
    picture.rgba.assign(data, data + static_cast<size_t>(w * h * 4));
    stbi_image_free(data);
    return true;
}

}  // namespace rc::render
