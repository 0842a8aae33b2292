// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Test helper for the window's end-to-end test, talking to the X server
// directly:
//   window-probe compare WINDOW EXPECTED.png [SAVED.png]
//     scales the window's picture back to 640 x 480 and compares it with the
//     colours of the indexed PNG; every screen pixel must be a solid block of
//     the scale's size and the border around the picture black. Status 0 when
//     they match, 1 when not (then SAVED.png, if given, gets the picture seen).
//   window-probe shot WINDOW OUT.png
//     saves the whole window as it is, to look at.
//   window-probe close WINDOW
//     asks the window to close, as a window manager's close button does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <png.h>
#include <string>
#include <vector>

namespace {

// The picture's size before any scaling. compare uses it for the block arithmetic and main refuses
// an expected PNG of another size, so the usage of both numbers and the "640 x 480" message in
// main have to change together.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Three bytes with no padding: readPng and writePng hand a vector of these to libpng as packed RGB
// rows, so another member would shift every pixel. The default value is black, which compare uses
// as the border's colour.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Rows run from the top down without gaps, so in a picture 640 wide the pixel (3, 2) is at index 2
// * 640 + 3 = 1283. at() checks no bounds; callers keep x and y inside the picture.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Ends with status 2, so a test can tell trouble with the probe itself from a picture that
// differs, which is 1.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "window-probe: %s\n", message.c_str());
    std::exit(2);
}

// The indexed PNG as colours.
Image readPng(const char* path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) fail(std::string(path) + ": " + png.message);
    // Set between the two reading calls: the first has filled in the size from the header, and the
    // second converts the palette's indices to this format while it writes the pixels.
    png.format = PNG_FORMAT_RGB;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // The row stride of 0 means rows packed without gaps, as Image holds them. The buffer must
    // have its full size by now, as libpng fills it through the bare pointer.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        fail(std::string(path) + ": " + png.message);
    }
    return image;
}

void writePng(const char* path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path, 0, image.pixels.data(), 0, nullptr)) {
        fail(std::string(path) + ": " + png.message);
    }
}

int channelShift(unsigned long mask) {
    int shift = 0;
    // Counts the zero bits below the channel: 0xFF00 gives 8. The test for a mask of 0 comes
    // first, as such a mask would otherwise keep the loop going for ever.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

Image captureWindow(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) fail("no such window");
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot) fail("cannot read the window's pixels");
    const int rs = channelShift(shot->red_mask), gs = channelShift(shot->green_mask),
              bs = channelShift(shot->blue_mask);
    Image image{attributes.width, attributes.height, {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The masks say where each channel sits in this visual. With a red mask of 0xFF0000
            // the shift is 16, and a pixel 0x123456 gives red 0x12.
            const unsigned long p = XGetPixel(shot, x, y);
            image.pixels.push_back({static_cast<std::uint8_t>((p & shot->red_mask) >> rs),
                                    static_cast<std::uint8_t>((p & shot->green_mask) >> gs),
                                    static_cast<std::uint8_t>((p & shot->blue_mask) >> bs)});
        }
    }
    // Freed only after the loop, which reads the masks as well as the pixels from it; image holds
    // its own copies.
    XDestroyImage(shot);
    return image;
}

struct Placement {
    int scale, left, top;
};

// Where a whole-number scaling of 640 x 480 sits, centred in the window.
Placement placementIn(const Image& window) {
    // A window of 1300 x 1000 gives min(2, 2) = 2, with the picture at (10, 20). In a window
    // smaller than the picture the division gives 0, so the scale is held at 1 and the offsets
    // turn negative: the picture's edges are cut off evenly.
    const int scale = std::max(1, std::min(window.width / kWidth, window.height / kHeight));
    return {scale, (window.width - kWidth * scale) / 2, (window.height - kHeight * scale) / 2};
}

int compare(const Image& window, const Image& expected, Image& seen) {
    const Placement p = placementIn(window);
    seen = Image{kWidth, kHeight, std::vector<Rgb>(kWidth * kHeight)};
    long mismatches = 0;
    auto report = [&](int x, int y, Rgb got, Rgb want, const char* what) {
        // Counts every mismatch but prints just the first five, so a wholly wrong picture doesn't
        // flood the log.
        if (++mismatches <= 5) {
            std::fprintf(stderr, "window pixel (%d, %d), %s: %d,%d,%d instead of %d,%d,%d\n", x, y,
                         what, got.r, got.g, got.b, want.r, want.g, want.b);
        }
    };
    // Goes over the window's pixels, not the picture's, so that the border and every pixel inside
    // each scaled block are checked.
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const int sx = x - p.left, sy = y - p.top;
            const Rgb got = window.at(x, y);
            // Must come before the divisions below: C++ rounds towards zero, so at scale 2 an sx
            // of -1 would become column 0 and pass for picture.
            if (sx < 0 || sy < 0 || sx >= kWidth * p.scale || sy >= kHeight * p.scale) {
                if (!(got == Rgb{})) report(x, y, got, Rgb{}, "border");
                continue;
            }
            const int ex = sx / p.scale, ey = sy / p.scale;
            // The top left pixel of each block stands for it in seen. At scale 2 with the picture
            // at (10, 20), window pixel (16, 24) fills (3, 2). Parts cut off by a small window
            // stay black.
            if (sx % p.scale == 0 && sy % p.scale == 0) {
                seen.pixels[static_cast<std::size_t>(ey * kWidth + ex)] = got;
            }
            const Rgb want = expected.at(ex, ey);
            if (!(got == want)) report(x, y, got, want, "picture");
        }
    }
    if (mismatches > 0) {
        std::fprintf(stderr, "%ld window pixels differ (scale %d, picture at %d, %d in %dx%d)\n",
                     mismatches, p.scale, p.left, p.top, window.width, window.height);
    }
    return mismatches == 0 ? 0 : 1;
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 has the data sent as the longs of data.l, the form in which the protocol's atom
    // and the time stamp are expected.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server sends the event to the client that created the window.
    // This only asks: nothing here waits for the window to close.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // Settles the number of arguments for each command, so the argv[2] to argv[4] used below are
    // present.
    if (!((command == "compare" && (argc == 4 || argc == 5)) || (command == "shot" && argc == 4) ||
          (command == "close" && argc == 3))) {
        std::fprintf(stderr, "usage: window-probe compare WINDOW EXPECTED.png [SAVED.png]\n"
                             "       window-probe shot WINDOW OUT.png\n"
                             "       window-probe close WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");
    // Base 0 takes the window's number in decimal or, with a leading 0x, in hexadecimal.
    const Window window = std::strtoul(argv[2], nullptr, 0);
    int status = 0;
    if (command == "close") {
        askToClose(display, window);
    } else if (command == "shot") {
        writePng(argv[3], captureWindow(display, window));
    } else {
        const Image expected = readPng(argv[3]);
        // compare looks up the expected colours by 640 x 480 coordinates without a bounds check,
        // so the size has to be settled first.
        if (expected.width != kWidth || expected.height != kHeight) fail("expected 640 x 480");
        Image seen;
        status = compare(captureWindow(display, window), expected, seen);
        if (status != 0 && argc == 5) writePng(argv[4], seen);
    }
    XCloseDisplay(display);
    return status;
}
