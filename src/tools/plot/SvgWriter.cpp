// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/SvgWriter.h"

#include "tools/plot/CairoRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vorb::plot {

namespace {

// The texts ask for the face the PNG is drawn in, with look-alikes where it
// is missing.
constexpr double kHalfTurn = 3.14159265358979323846;
constexpr const char* kSvgFontFamilies = "DejaVu Sans, Verdana, Bitstream Vera Sans, sans-serif";

// Goes byte by byte, which is fine for UTF-8: the bytes of a multi-byte character never equal one
// of these four.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string percent(double c) {
    return svgNumber(100 * c) + "%";
}

std::string rgb(const Colour& c) {
    std::string s = "rgb(";
    s += percent(c.red);
    s += ',';
    s += percent(c.green);
    s += ',';
    s += percent(c.blue);
    s += ')';
    return s;
}

// The leading space lets attributes be strung together directly. The value goes in as it is, so it
// must not contain a quote or markup characters.
std::string attribute(const char* name, const std::string& value) {
    std::string s = " ";
    s += name;
    s += "=\"";
    s += value;
    s += '"';
    return s;
}

std::string points(const std::vector<Point>& ps) {
    std::string s;
    for (const Point& p : ps) {
        if (!s.empty()) s += ' ';
        s += svgNumber(p.x);
        s += ',';
        s += svgNumber(p.y);
    }
    return s;
}

std::string strokeAttributes(const Stroke& s) {
    // SVG fills shapes black unless told otherwise, so an open line needs the explicit "none".
    std::string a = attribute("fill", "none") + attribute("stroke", rgb(s.colour)) +
                    attribute("stroke-width", svgNumber(s.width));
    if (s.colour.alpha < 1) a += attribute("stroke-opacity", svgNumber(s.colour.alpha));
    // The same dashes as the PNG's.
    if (s.dash == Dash::dashed) a += attribute("stroke-dasharray", "8 5");
    if (s.dash == Dash::dotted) a += attribute("stroke-dasharray", "1.5 3");
    return a;
}

std::string fillAttributes(const Colour& c) {
    std::string a = attribute("fill", rgb(c));
    if (c.alpha < 1) a += attribute("fill-opacity", svgNumber(c.alpha));
    return a;
}

// Clips are rectangles, each written once and named by its number.
class Writer {
public:
    // The shapes in the order they were visited, which is also the order of painting. The clip
    // definitions collect separately because they go ahead of all shapes.
    std::string body;

    std::string clipOf(const std::optional<Rect>& clip) {
        if (!clip) return {};
        std::size_t n = 0;
        // Ends at the matching rectangle or one past the last. In the second case the new
        // rectangle is stored at exactly that index, so the number in the id and the position in
        // the list stay the same.
        while (n < clips_.size() && !same(clips_[n], *clip))
            ++n;
        if (n == clips_.size()) {
            clips_.push_back(*clip);
            defs_ += "<clipPath id=\"clip" + std::to_string(n) + "\"><rect" +
                     attribute("x", svgNumber(clip->left)) + attribute("y", svgNumber(clip->top)) +
                     attribute("width", svgNumber(clip->width)) +
                     attribute("height", svgNumber(clip->height)) + "/></clipPath>\n";
        }
        return attribute("clip-path", "url(#clip" + std::to_string(n) + ")");
    }

    void operator()(const Polyline& l) {
        if (l.points.empty()) return;
        body += "<polyline" + attribute("points", points(l.points)) + strokeAttributes(l.stroke) +
                clipOf(l.clip) + "/>\n";
    }
    void operator()(const Polygon& g) {
        if (g.points.empty()) return;
        body += "<polygon" + attribute("points", points(g.points)) + fillAttributes(g.fill) +
                clipOf(g.clip) + "/>\n";
    }
    void operator()(const Circle& c) {
        body += "<circle" + attribute("cx", svgNumber(c.centre.x)) +
                attribute("cy", svgNumber(c.centre.y)) + attribute("r", svgNumber(c.radius));
        if (c.fill) {
            body += fillAttributes(*c.fill);
        } else {
            body += attribute("fill", "none");
        }
        if (c.stroke) {
            // strokeAttributes begins with its own fill, and XML forbids the same attribute twice,
            // so everything before the stroke is cut off. The leading space and the equals sign
            // keep the search from matching "stroke-width".
            const std::string s = strokeAttributes(*c.stroke);
            body += s.substr(s.find(" stroke="));
        }
        body += "/>\n";
    }
    void operator()(const Arc& a) {
        // SVG describes an arc by its end points, so the angles are turned into points here. An
        // arc of a full turn would have both in one place and would not be drawn.
        const Point from{a.centre.x + a.radius * std::cos(a.from),
                         a.centre.y + a.radius * std::sin(a.from)};
        const Point to{a.centre.x + a.radius * std::cos(a.to),
                       a.centre.y + a.radius * std::sin(a.to)};
        // Two arcs of this radius run the same way round between the points' possible centres;
        // this flag picks the longer. The 1 written after it means growing angles, so `to` must
        // not be less than `from`.
        const bool large = a.to - a.from > kHalfTurn;
        const std::string r = svgNumber(a.radius);
        body += "<path d=\"M " + svgNumber(from.x) + " " + svgNumber(from.y) + " A " + r + " " + r +
                " 0 " + (large ? "1" : "0") + " 1 " + svgNumber(to.x) + " " + svgNumber(to.y) +
                "\"" + strokeAttributes(a.stroke) + "/>\n";
    }
    void operator()(const Text& t) { body += svgText(t); }

    const std::string& defs() const { return defs_; }

private:
    static bool same(const Rect& a, const Rect& b) {
        // An exact comparison: rectangles that differ in the last bit get a clip of their own.
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
    std::vector<Rect> clips_;
    std::string defs_;
};

} // namespace

// At most three decimals, without trailing zeros or a bare point: 12.5 gives "12.5", 3 gives "3",
// and -0.0004 gives "0" rather than "-0".
std::string svgNumber(double value) {
    // What "%.3f" prints, worked out here: the C library's conversion does
    // its arithmetic in long double, which the web build has only in
    // software, and a plot has thousands of coordinates. Far numbers and
    // the non-finite go to the library.
    if (!(std::fabs(value) < 1e12)) {
        // The largest double has 309 digits before the point, so sign, point, decimals and
        // terminator fit easily.
        std::array<char, 400> text{};
        std::snprintf(text.data(), text.size(), "%.3f", value);
        std::string s = text.data();
        // Infinity and NaN print without a point and must keep their letters.
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s == "-0" ? "0" : s;
    }
    // value * 1000 is scaled + error exactly; round it to the nearest
    // integer, ties to even, as the exact product would be.
    const double scaled = value * 1000;
    // The fused multiply-add rounds only once, so it yields precisely what the product above lost.
    // Without it a value just beside a half could pass for a tie.
    const double error = std::fma(value, 1000, -scaled);
    double thousandths = std::floor(scaled);
    const double aboveHalf = (scaled - thousandths - 0.5) + error;
    // Floor has already rounded down, so this only decides whether to go one up. 0.0625 is the tie
    // 62.5 and stays at the even 62; 0.1875 is 187.5 and goes to 188.
    if (aboveHalf > 0 || (aboveHalf == 0 && std::fmod(thousandths, 2) != 0)) thousandths += 1;
    // Catches small negatives that rounded to zero, before a sign could be written.
    if (thousandths == 0) return "0";
    // Below 1e12 the thousandths are at most 1e15, which both a double and this integer type hold
    // exactly.
    auto units = static_cast<unsigned long long>(std::fabs(thousandths));
    std::array<char, 32> text{};
    // The digits are written from the back of the buffer forwards, so the order below is decimals,
    // point, whole part, sign.
    std::size_t at = text.size();
    unsigned fraction = static_cast<unsigned>(units % 1000);
    units /= 1000;
    if (fraction != 0) {
        // Counts the places left once trailing zeros are gone, so zeros after the point survive:
        // 1.05 has the fraction 50, reduced to 5 with two places, and prints "05" after the point.
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (; digits > 0; --digits) {
            text[--at] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        text[--at] = '.';
    }
    // Runs at least once, so 0.5 gets its zero before the point.
    do {
        text[--at] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (thousandths < 0) text[--at] = '-';
    return std::string(text.data() + at, text.size() - at);
}

std::string svgText(const Text& t) {
    const char* anchor = t.anchor == Anchor::middle ? "middle"
                         : t.anchor == Anchor::end  ? "end"
                                                    : "start";
    std::string x = svgNumber(t.at.x), y = svgNumber(t.at.y);
    std::string e = "<text x=\"" + x + "\" y=\"" + y + "\" font-family=\"" + kSvgFontFamilies +
                    "\" font-size=\"" + svgNumber(t.size) + "\"";
    if (t.bold) e += " font-weight=\"bold\"";
    e += " fill=\"" + rgb(t.colour) + "\"";
    if (t.colour.alpha < 1) e += " fill-opacity=\"" + svgNumber(t.colour.alpha) + "\"";
    // "start" is SVG's default and is left out, as are normal weight, full opacity and no turn.
    if (t.anchor != Anchor::start) e += std::string(" text-anchor=\"") + anchor + "\"";
    // SVG takes degrees and turns clockwise for positive angles, so the radians are converted and
    // the sign flipped. The turn is about the text's own anchor point: pi / 2 becomes rotate(-90 x
    // y), reading up the page.
    if (t.turn != 0)
        e += " transform=\"rotate(" + svgNumber(-t.turn * 180 / kHalfTurn) + " " + x + " " + y +
             ")\"";
    // Keeps runs of spaces in the text, which SVG would otherwise fold into one.
    return e + " xml:space=\"preserve\">" + escaped(t.text) + "</text>\n";
}

std::string svgDocument(const Plot& plot) {
    // All items are visited before any of the document is put together, because the clips they
    // need are known only afterwards and are written ahead of them.
    Writer writer;
    for (const Primitive& item : plot.items)
        std::visit(writer, item);
    const std::string w = svgNumber(plot.width), h = svgNumber(plot.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                      "xmlns=\"http://www.w3.org/2000/svg\"" +
                      attribute("width", w + "px") + attribute("height", h + "px") +
                      attribute("viewBox", "0 0 " + w + " " + h) + ">\n";
    if (!writer.defs().empty()) svg += "<defs>\n" + writer.defs() + "</defs>\n";
    // The background comes first among the shapes, since later ones paint over it.
    svg += "<rect" + attribute("width", w) + attribute("height", h) +
           fillAttributes(plot.background) + "/>\n";
    return svg + writer.body + "</svg>\n";
}

// Only the last ending counts, in any case: "a.svg.PNG" is a PNG. A name without an ending gives
// nullopt.
std::optional<ImageFormat> formatOfName(const std::filesystem::path& file) {
    std::string ending = file.extension().string();
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png") return ImageFormat::png;
    if (ending == ".svg") return ImageFormat::svg;
    if (ending == ".pdf") return ImageFormat::pdf;
    return std::nullopt;
}

} // namespace vorb::plot
