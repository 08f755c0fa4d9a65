/*
 * Turns material and texture names into looks and patterns, and computes the grey pixels those
 * patterns stand for. Names are looked up in a fixed table, while pixels come from `shade`, a pure
 * function of pattern and pixel position. `patternPixels` writes `shade` out directly;
 * `patchPixels` resamples its noise at two scales and thresholds the sum into a mask. Nothing is
 * cached or kept between calls, so a caller that needs the pixels again pays for them again.
 */
#include "platform/render/material_library.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace rc::render {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha 1, without any gamma conversion. 0xff7a1a
// gives 1, 122/255 = 0.478 and 26/255 = 0.102.
constexpr Color hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1};
}

// One row of the table below. A row may stop early: the values it leaves out take MaterialLook's
// defaults, so a row with just a colour is plain, lit and Solid with a tiling of 1.
struct Entry {
    std::string_view name;
    MaterialLook look;
};

// Yellow-and-grey machines, grey roads, green ground: the palette of a road site.
const Entry kLooks[] = {
    {"grass", {hex(0x6f9a4a), Pattern::Noise, 0.25f, false, Surface::Ground, hex(0x8a9a48)}},
    {"asphalt", {hex(0x4a4d52), Pattern::Noise, 0.5f, false, Surface::Ground, hex(0x3e4145)}},
    {"road", {hex(0x4a4d52), Pattern::Noise, 0.5f, false, Surface::Road, hex(0xe8e6dc)}},
    // Loose fresh asphalt: lighter and coarser than the rolled road it becomes.
    {"patch", {hex(0x7a7670), Pattern::Noise, 1.5f, false, Surface::Ground, hex(0x5c5955)}},
    {"concrete", {hex(0xb4b2aa), Pattern::Noise, 0.5f, false, Surface::Ground, hex(0xa4a29a)}},
    {"kerb", {hex(0xa9a8a2), Pattern::Noise, 1, false, Surface::Ground, hex(0x8f8e88)}},
    {"gravel", {hex(0x8d8478), Pattern::Noise, 1, false, Surface::Heap, hex(0x6e665c)}},
    {"sand", {hex(0xd9c38f), Pattern::Noise, 1, false, Surface::Heap, hex(0xb59d6b)}},
    {"mud", {hex(0x6b4a2f), Pattern::Noise, 1, false, Surface::Heap, hex(0x4a321f)}},
    {"hole", {hex(0x4a3b2f), Pattern::Noise, 1, false, Surface::Hole, hex(0x15110d)}},
    {"rock", {hex(0x8a8580), Pattern::Noise, 1, false, Surface::Heap, hex(0x6a6661)}},
    {"rocks", {hex(0x7d7873), Pattern::Noise, 1, false, Surface::Heap, hex(0x5f5a55)}},
    {"building", {hex(0xc9b9a0), Pattern::Panels, 0.25f}},
    {"garage", {hex(0x9aa4ad), Pattern::Panels, 0.25f}},
    {"steel", {hex(0x8f979e)}},
    {"tracks", {hex(0x2b2b2b), Pattern::Treads, 1}},
    {"excavator", {hex(0xf2b21b)}},
    {"bulldozer", {hex(0xf0a81a)}},
    {"dumptruck", {hex(0xe8a317)}},
    {"truck", {hex(0xd84a2a)}},
    {"roller", {hex(0xf3c623)}},
    {"crusher", {hex(0xe0962a)}},
    {"crusherBody", {hex(0x6d7378)}},
    {"forklift", {hex(0xf6c21c)}},
    {"mixer", {hex(0xe7e3da)}},
    {"drum", {hex(0xd8572a), Pattern::Stripes, 0}},
    {"cleaner", {hex(0x2f8f4e)}},
    {"brush", {hex(0x3a3a3a), Pattern::Stripes, 0}},
    {"arm", {hex(0xe9a514)}},
    {"bucket", {hex(0x5f6165)}},
    {"blade", {hex(0x55585c)}},
    {"bed", {hex(0xc98b16)}},
    {"worker", {hex(0xff7a1a)}},
    {"arrow", {hex(0xffd21f), Pattern::Arrow, 0, true}},
    // Site furniture and the dressing around the site.
    {"cone", {hex(0xff7a1a), Pattern::Plain, 1, false, Surface::Cone, hex(0xf4f4f0)}},
    {"barrier", {hex(0xd32f2f), Pattern::Plain, 1, false, Surface::Hazard, hex(0xf2f2ee)}},
    {"bark", {hex(0x5a4332), Pattern::Noise, 1}},
    {"foliage", {hex(0x3f7a34), Pattern::Noise, 0.5f, false, Surface::Foliage, hex(0x2c5a26)}},
};

// Scrambles the bits with shifts and odd multipliers, each step reversible, so different inputs
// give different results. Unsigned overflow wraps by definition, which keeps the noise the same on
// every platform.
uint32_t hash(uint32_t x) {
    x ^= x >> 16, x *= 0x7feb352d, x ^= x >> 15, x *= 0x846ca68b, x ^= x >> 16;
    return x;
}

// Value noise on a wrapping lattice, so the tile repeats without a seam.
float latticeNoise(int x, int y, int cell) {
    // Lattice points along one side: 4 for a cell of 16, 16 for a cell of 4. `cell` must divide
    // kPatternSize exactly, or the wrap in `at` would not fall on the tile's edge.
    const int n = kPatternSize / cell;
    auto at = [&](int i, int j) {
        return static_cast<float>(
                   hash(static_cast<uint32_t>((i % n) * 131 + (j % n) * 977 + cell)) & 0xffff) /
               65535.0f;
    };
    const float fx = static_cast<float>(x) / static_cast<float>(cell);
    const float fy = static_cast<float>(y) / static_cast<float>(cell);
    // At x = 63 with a cell of 16, fx is 3.9375: the pixel blends points 3 and 4 with tx = 0.9375,
    // and point 4 wraps to point 0, the one that x = 0 starts from.
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Brightness of one pixel, which patternPixels stores as grey. Patterns other than Arrow and Plain
// repeat every 16 pixels or a divisor of the tile, so they meet themselves at its edges.
float shade(Pattern pattern, int x, int y) {
    switch (pattern) {
        case Pattern::Plain:
            return 1;
        case Pattern::Noise:
            // Both octaves run from 0 to 1, so the result stays within 0.8 and 1. The thresholds
            // in patchPixels are set against this range and must move with it.
            return 0.8f + 0.12f * latticeNoise(x, y, 16) + 0.08f * latticeNoise(x, y, 4);
        case Pattern::Stripes:
            // Bands 8 pixels wide: x from 0 to 7 is dark, 8 to 15 bright, which makes four pairs
            // across the tile.
            return (x / 8) % 2 ? 1.0f : 0.72f;
        case Pattern::Panels: {
            // Window rows on a façade.
            const bool window = (x % 16) >= 4 && (x % 16) < 12 && (y % 16) >= 5 && (y % 16) < 12;
            return window ? 0.45f : 0.95f;
        }
        case Pattern::Treads:
            return (y % 16) < 5 ? 0.55f : 1.0f;
        case Pattern::Arrow: {
            // A chevron pointing along +v.
            const int cx = std::abs(x - kPatternSize / 2);
            const int band = y - cx;
            return (band > 8 && band < 26) ? 1.0f : 0.55f;
        }
    }
    return 1;
}

}  // namespace

// Exact, case-sensitive match by linear search; with a duplicate name the earlier row would win.
// The look is returned by value, so changing it does not touch the table.
MaterialLook materialLook(std::string_view name) {
    for (const Entry& e : kLooks)
        if (e.name == name) return e.look;
    return {};
}

// The empty name is tested first because the final return would otherwise give it noise. Panels
// and Arrow cannot be asked for this way.
Pattern texturePattern(std::string_view textureName) {
    if (textureName.empty()) return Pattern::Plain;
    if (textureName == "track" || textureName == "tracks") return Pattern::Treads;
    if (textureName == "stripes") return Pattern::Stripes;
    return Pattern::Noise;
}

std::vector<uint8_t> patternPixels(Pattern pattern) {
    std::vector<uint8_t> out(static_cast<size_t>(kPatternSize * kPatternSize * 4));
    for (int y = 0; y < kPatternSize; ++y) {
        for (int x = 0; x < kPatternSize; ++x) {
            const float s = std::clamp(shade(pattern, x, y), 0.0f, 1.0f);
            // Rounds instead of truncating: the dark stripe's 0.72 becomes 183.6 and is stored as
            // 184. The clamp above keeps the value within a byte if a new pattern strays outside 0
            // to 1.
            const auto v = static_cast<uint8_t>(std::lround(s * 255));
            // Four bytes a pixel, row after row: pixel (1, 1) starts at byte (64 + 1) * 4 = 260.
            uint8_t* p = &out[static_cast<size_t>((y * kPatternSize + x) * 4)];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return out;
}

// Builds the mask in two stages: the noise tile as floats, so the narrow threshold band is not cut
// into 8-bit steps, then a larger image sampled from it.
std::vector<uint8_t> patchPixels() {
    // The noise tile, sampled between its pixels with wrap-around as the GPU would.
    std::vector<float> tile(static_cast<size_t>(kPatternSize * kPatternSize));
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x)
            tile[static_cast<size_t>(y * kPatternSize + x)] = shade(Pattern::Noise, x, y);
    auto noise = [&](float u, float v) {
        // Pixel centres lie at half positions, hence the 0.5. The first output pixel has u =
        // 0.5/256, so fx = -0.375, x0 = -1 and tx = 0.625: it blends column 63 with column 0.
        const float fx = u * kPatternSize - 0.5f, fy = v * kPatternSize - 0.5f;
        const float x0 = std::floor(fx), y0 = std::floor(fy);
        const float tx = fx - x0, ty = fy - y0;
        auto at = [&](float x, float y) {
            // C++ remainders keep the sign, so -1 % 64 is -1; adding 64 and taking the remainder
            // again gives 63. Without that, the left and top edges would index before the tile.
            const int ix = ((static_cast<int>(x) % kPatternSize) + kPatternSize) % kPatternSize;
            const int iy = ((static_cast<int>(y) % kPatternSize) + kPatternSize) % kPatternSize;
            return tile[static_cast<size_t>(iy * kPatternSize + ix)];
        };
        return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
               (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
    };
    auto smoothstep = [](float lo, float hi, float x) {
        const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    std::vector<uint8_t> out(static_cast<size_t>(kPatchSize * kPatchSize * 4));
    for (int y = 0; y < kPatchSize; ++y) {
        for (int x = 0; x < kPatchSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kPatchSize;
            const float v = (static_cast<float>(y) + 0.5f) / kPatchSize;
            // Broad patches with smaller ones over them; the small octave repeats four
            // times a tile so the whole stays seamless.
            const float n = noise(u, v) * 0.6f + noise(4 * u + 0.37f, 4 * v + 0.37f) * 0.4f;
            // The weights 0.6 and 0.4 add to 1, so n keeps the noise's range of 0.8 to 1. Up to
            // 0.86 there is no accent, from 0.95 it is full; n = 0.8825 gives t = 0.25, then
            // 0.156, stored as 40.
            const auto g = static_cast<uint8_t>(std::lround(smoothstep(0.86f, 0.95f, n) * 255));
            uint8_t* p = &out[static_cast<size_t>((y * kPatchSize + x) * 4)];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    }
    return out;
}

}  // namespace rc::render
