// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/PlotReadBack.h"

#include "tools/plot/CairoRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#ifdef VORB_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif
#include <limits>
#include <png.h>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace vorb::test {

using plot::Colour;
using plot::Point;

namespace {

// The font caches freed after the last test, so the sanitizer build's leak
// check sees the plots' own memory only.
class FontCaches : public ::testing::Environment {
public:
    // GoogleTest calls this once, after every test has run, so the caches stay warm between plots.
    void TearDown() override { plot::releaseFontCaches(); }
};

// Registered while statics are initialised, before the tests run. GoogleTest takes ownership of
// the object and deletes it, so nothing here may; the variable exists only to make the call
// happen.
[[maybe_unused]] const auto* const kFontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

} // namespace

// Pixels lie row by row, three bytes each: in an image 10 wide, (2, 1) starts at byte (1 * 10 + 2)
// * 3 = 36. x and y must lie inside the image. The opacity is 1 because decodePng keeps no alpha
// channel.
Colour RgbImage::at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3;
    return {rgb[i] / 255.0, rgb[i + 1] / 255.0, rgb[i + 2] / 255.0, 1};
}

RgbImage decodePng(const std::string& bytes) {
    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw std::runtime_error(std::string("not a PNG: ") + image.message);
    }
    // Set between the two read calls: it makes libpng convert whatever the file holds to 8-bit
    // RGB, and PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGB;
    RgbImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which the index in RgbImage::at relies
    // on.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("bad PNG: ") + image.message);
    }
    return out;
}

// A file that cannot be opened yields no bytes, so it ends in decodePng's "not a PNG" exception
// and not in an empty image.
RgbImage readPngFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return decodePng(bytes.str());
}

// Searches a square of 2 * reach + 1 pixels a side around the point, so a reach of 1 looks at 9
// pixels and 0 at one. A single pixel with all three channels within the tolerance is enough.
bool colourNear(const RgbImage& image, double x, double y, const Colour& colour, int reach,
                double tolerance) {
    // floor finds the pixel that contains the point, also left of or above the image: -0.3 becomes
    // -1, where a bare cast would give 0.
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    for (int py = cy - reach; py <= cy + reach; ++py) {
        for (int px = cx - reach; px <= cx + reach; ++px) {
            // Pixels beyond the edge are skipped, so a point near the border is judged by those
            // that exist.
            if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
            Colour c = image.at(px, py);
            if (std::abs(c.red - colour.red) <= tolerance &&
                std::abs(c.green - colour.green) <= tolerance &&
                std::abs(c.blue - colour.blue) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

namespace {

#ifdef VORB_HAVE_LIBXML2
// Reads path data whose letters and numbers are separated by spaces, with absolute coordinates. "M
// 0 0 L 10 0 C 1 1 2 2 3 3" gives one piece with the points (0,0), (10,0) and (3,3): a curve
// counts by its end only.
std::vector<std::vector<Point>> parsePathData(const std::string& d) {
    std::vector<std::vector<Point>> pieces;
    std::istringstream in(d);
    std::string token;
    char command = 0;
    while (in >> token) {
        // The letter stays in force until the next one, so several pairs may follow it. Only M
        // opens a new piece; a closing Z adds no point.
        if (std::isalpha(static_cast<unsigned char>(token[0]))) {
            command = token[0];
            if (command == 'M') pieces.emplace_back();
            continue;
        }
        double x = std::stod(token), y = 0;
        in >> y;
        if (command == 'C') { // two control points, then the end
            double ex = 0, ey = 0;
            in >> ex >> ey;
            in >> ex >> ey;
            x = ex, y = ey;
        }
        // Numbers before the first M belong to no piece and are dropped.
        if (!pieces.empty()) pieces.back().push_back({x, y});
    }
    return pieces;
}

// Walks the siblings in the loop and the children by recursion, so paths are listed in document
// order, however deeply they are grouped.
void collectPaths(xmlNode* node, std::vector<SvgPath>& out) {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        std::string name = reinterpret_cast<const char*>(n->name);
        // What stands inside defs is only drawn where something refers to it, so its paths are not
        // counted as marks on the page.
        if (name == "defs") continue;
        if (name == "path") {
            auto attribute = [&](const char* key) {
                // xmlGetProp returns a copy the caller must free, or null when the attribute is
                // absent. It is copied into a string first and freed after; an absent attribute
                // reads as empty.
                xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(key));
                std::string s = v ? reinterpret_cast<const char*>(v) : "";
                xmlFree(v);
                return s;
            };
            out.push_back({attribute("style"), parsePathData(attribute("d"))});
        }
        collectPaths(n->children, out);
    }
}

void collectTexts(xmlNode* node, std::vector<SvgText>& out) {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        std::string name = reinterpret_cast<const char*>(n->name);
        if (name == "text") {
            auto attribute = [&](const char* key) {
                xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(key));
                std::string s = v ? reinterpret_cast<const char*>(v) : "";
                xmlFree(v);
                return s;
            };
            // Gathers the text of all nested elements too, and is likewise a copy to be freed.
            xmlChar* content = xmlNodeGetContent(n);
            SvgText t{content ? reinterpret_cast<const char*>(content) : "",
                      {std::stod(attribute("x")), std::stod(attribute("y"))},
                      {},
                      attribute("font-family")};
            xmlFree(content);
            static const std::regex rgb(R"(rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))");
            std::smatch c;
            const std::string fill = attribute("fill");
            // rgb(50%,0%,100%) becomes 0.5, 0, 1. A fill written in another form leaves the colour
            // at its default.
            if (std::regex_search(fill, c, rgb))
                t.fill = {std::stod(c[1]) / 100, std::stod(c[2]) / 100, std::stod(c[3]) / 100, 1};
            out.push_back(std::move(t));
        }
        collectTexts(n->children, out);
    }
}

// Parses the text, checks that the root is svg and hands its first child to collect. The document
// is freed before returning, so collect must return copies and no pointers into the tree.
template <typename Collect> auto parseSvg(const std::string& text, Collect collect) {
    // No network access while parsing, and no messages printed by libxml2; the reason for a
    // failure is fetched below and carried by the exception.
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "plot.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        const xmlError* e = xmlGetLastError();
        throw std::runtime_error(std::string("not XML: ") + (e ? e->message : "?"));
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr || std::string(reinterpret_cast<const char*>(root->name)) != "svg") {
        xmlFreeDoc(doc);
        throw std::runtime_error("not an SVG document");
    }
    auto found = collect(root->children);
    xmlFreeDoc(doc);
    return found;
}

#endif

double percent(const std::string& text) {
    return std::stod(text) / 100;
}

} // namespace

// Both a stroke colour and a stroke width must be present in the style, so a path that is only
// filled never matches.
bool SvgPath::strokedWith(const Colour& colour, double width) const {
    static const std::regex stroke(R"(stroke:rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))");
    static const std::regex strokeWidth(R"(stroke-width:([0-9.]+))");
    std::smatch c, w;
    if (!std::regex_search(style, c, stroke) || !std::regex_search(style, w, strokeWidth)) {
        return false;
    }
    // The colour has a margin for rounded percentages, while the width must agree almost exactly,
    // since it helps tell curves from finer lines.
    return std::abs(percent(c[1]) - colour.red) < 0.01 &&
           std::abs(percent(c[2]) - colour.green) < 0.01 &&
           std::abs(percent(c[3]) - colour.blue) < 0.01 && std::abs(std::stod(w[1]) - width) < 1e-6;
}

std::vector<SvgPath> parseSvgPaths(const std::string& text) {
#ifdef VORB_HAVE_LIBXML2
    return parseSvg(text, [](xmlNode* first) {
        std::vector<SvgPath> paths;
        collectPaths(first, paths);
        return paths;
    });
#else
    (void)text;
    // Throws, since an empty list would read as a drawing without any paths.
    throw std::logic_error("this build found no libxml2 to read the SVG with");
#endif
}

std::vector<SvgText> parseSvgTexts(const std::string& text) {
#ifdef VORB_HAVE_LIBXML2
    return parseSvg(text, [](xmlNode* first) {
        std::vector<SvgText> texts;
        collectTexts(first, texts);
        return texts;
    });
#else
    (void)text;
    throw std::logic_error("this build found no libxml2 to read the SVG with");
#endif
}

double largestTurnDeg(const std::vector<Point>& points, double shortest) {
    double largest = 0;
    for (std::size_t i = 2; i < points.size(); ++i) {
        Point u{points[i - 1].x - points[i - 2].x, points[i - 1].y - points[i - 2].y};
        Point v{points[i].x - points[i - 1].x, points[i].y - points[i - 1].y};
        if (std::hypot(u.x, u.y) < shortest || std::hypot(v.x, v.y) < shortest) continue;
        // The cross and dot products give the angle between neighbouring segments: (0,0), (10,0),
        // (10,10) gives atan2(100, 0), or 90 degrees. Straight on is 0 and a full reversal 180;
        // the side turned to does not matter.
        double turn = std::abs(std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y));
        largest = std::max(largest, turn * 180 / std::acos(-1.0));
    }
    return largest;
}

// Takes the first segment that spans x, in either direction, and interpolates: from (0,0) to
// (10,20), x = 4 gives 8. Later crossings are not looked at, so it suits curves with one y for
// each x.
double yAtX(const std::vector<Point>& points, double x) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        Point a = points[i - 1], b = points[i];
        if ((a.x <= x && x <= b.x) || (b.x <= x && x <= a.x)) {
            // A vertical segment would divide by zero below; its first end stands for it.
            if (a.x == b.x) return a.y;
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    // Every comparison with NaN is false, so solidPathThrough finds no match where the curve does
    // not reach x.
    return std::numeric_limits<double>::quiet_NaN();
}

double distanceTo(const std::vector<Point>& points, Point p) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < points.size(); ++i) {
        Point a = points[i - 1], b = points[i];
        double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // How far along the segment the nearest point lies. Two equal points have no direction, so
        // the first is used.
        double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
        // Keeps the nearest point between the ends: for (0,0) to (10,0) and p at (13,4), t is 1.3,
        // becomes 1, and the distance is 5, not 4.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

namespace {

// Stops at the first piece that passes. Only undashed strokes of width 2 are tried, which leaves
// out the dashed curves of the same colour.
template <typename Test>
bool anySolidPiece(const std::vector<SvgPath>& paths, const Colour& colour, Test test) {
    for (const auto& p : paths) {
        if (!p.strokedWith(colour, 2) || p.style.find("dasharray") != std::string::npos) continue;
        for (const auto& piece : p.pieces) {
            if (test(piece)) return true;
        }
    }
    return false;
}

constexpr double kReach = 0.05;

} // namespace

// Measures the gap straight up or down at x, so a point must have the right value at its own
// frequency and not merely lie near a steep curve.
bool solidPathThrough(const std::vector<SvgPath>& paths, const Colour& colour, double x, double y) {
    return anySolidPiece(paths, colour, [&](const std::vector<Point>& piece) {
        return std::abs(yAtX(piece, x) - y) < kReach;
    });
}

// Uses the shortest distance in any direction, which also works for curves that double back, where
// one x has several y.
bool solidPathNear(const std::vector<SvgPath>& paths, const Colour& colour, Point at) {
    return anySolidPiece(paths, colour, [&](const std::vector<Point>& piece) {
        return distanceTo(piece, at) < kReach;
    });
}

} // namespace vorb::test
