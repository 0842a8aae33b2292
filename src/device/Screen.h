#pragma once
// The software screen: 640 x 480 colour indices and a 16-entry palette of
// 6-bit components. Pixels keep indices, so a palette change recolours
// everything at once; the frame is resolved through the palette only when it
// is presented.
#include <array>
#include <cstdint>

namespace vorb {

struct Rgb6 {
    std::uint8_t red = 0, green = 0, blue = 0; // each 0..63
    friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// A colour as a platform shows it.
struct Rgb8 {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A 6-bit palette component as an 8-bit one: round(v * 255 / 63).
constexpr std::uint8_t eightBitComponent(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

constexpr Rgb8 eightBitColour(const Rgb6& c) {
    return {eightBitComponent(c.red), eightBitComponent(c.green), eightBitComponent(c.blue)};
}

class Screen {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kColours = 16;
    using Palette = std::array<Rgb6, kColours>;

    static const Palette& defaultPalette();

    Screen();

    // All pixels 0 and the default palette.
    void reset();

    std::uint8_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, std::uint8_t colour);
    // Fills the rectangle with both corners included; the caller keeps it on
    // the screen.
    void fillRect(int x1, int y1, int x2, int y2, std::uint8_t colour);
    // Moves pixel rows [firstRow + distance, lastRow] up by distance rows,
    // across the whole width; rows [lastRow - distance + 1, lastRow] are left
    // for the caller to fill.
    void moveRowsUp(int firstRow, int lastRow, int distance);

    const Rgb6& paletteEntry(int index) const { return palette_[index]; }
    const Palette& palette() const { return palette_; }
    void setPaletteEntry(int index, Rgb6 colour);

    const std::uint8_t* pixels() const { return pixels_.data(); }

    // Rises on every change of a pixel or a palette entry, so a presenter can
    // skip frames that have not changed.
    std::uint64_t generation() const { return generation_; }

private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    }

    std::array<std::uint8_t, kWidth * kHeight> pixels_{};
    Palette palette_{};
    std::uint64_t generation_ = 0;
};

} // namespace vorb
