// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/CairoRenderer.h"

#include "tools/plot/SvgWriter.h"

#include <algorithm>
#include <array>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cctype>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <stdexcept>

namespace vorb::plot {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
// Plot units times this give PDF points: a plot 1200 units wide makes a page 840 pt wide, just
// inside the 842 pt of A4's long side.
constexpr double kPdfPointsPerUnit = 0.7;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Write callback for cairo's stream surfaces and its PNG writer. The closure must be a std::string
// that outlives the surface, since cairo may call this until the surface is finished.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo calls do not throw; a context or surface keeps its first error and ignores later drawing.
// One check after a run of calls therefore catches a failure in any of them.
void checkStatus(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
    }
}

void setColour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void setStroke(cairo_t* cr, const Stroke& s) {
    setColour(cr, s.colour);
    cairo_set_line_width(cr, s.width);
    static const double dashed[] = {8, 5};
    static const double dotted[] = {1.5, 3};
    switch (s.dash) {
    case Dash::solid:
        // The dash pattern stays in the context, and circles and arcs are stroked without a save
        // and restore, so a solid stroke has to clear what an earlier one left.
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
    case Dash::dashed:
        cairo_set_dash(cr, dashed, 2, 0);
        break;
    case Dash::dotted:
        cairo_set_dash(cr, dotted, 2, 0);
        break;
    }
}

// The points as one path inside the clip, closed for a fill, then painted.
template <typename Paint>
void paintPath(cairo_t* cr, const std::vector<Point>& points, const std::optional<Rect>& clip,
               bool closed, Paint paint) {
    // front() below needs at least one point.
    if (points.empty()) return;
    cairo_save(cr);
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->width, clip->height);
        // A clip can only shrink until it is restored, so the save and restore around it keep it
        // from cutting later items. cairo_clip also consumes the rectangle, leaving the path empty
        // for the points.
        cairo_clip(cr);
    }
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr);
    // The path is not part of what cairo_save keeps, so the callback has to consume it, as
    // cairo_stroke and cairo_fill do; otherwise it would run into the next item.
    paint();
    cairo_restore(cr);
}

void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Uses the font now selected in the context, so selectFont comes first. The advance counts leading
// and trailing spaces, which the ink width would leave out.
double advance(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Visitor over Primitive with one overload for each alternative; std::visit does not compile if an
// alternative has none that accepts it.
struct Drawer {
    cairo_t* cr;
    bool withText = true; // else the text is left to the document itself

    void operator()(const Polyline& p) const {
        paintPath(cr, p.points, p.clip, false, [&] {
            setStroke(cr, p.stroke);
            cairo_stroke(cr);
        });
    }
    void operator()(const Polygon& p) const {
        paintPath(cr, p.points, p.clip, true, [&] {
            setColour(cr, p.fill);
            cairo_fill(cr);
        });
    }
    void operator()(const Circle& c) const {
        // cairo_arc draws a line from the current point to the arc's start if there is one, so the
        // path has to be empty first.
        cairo_new_path(cr);
        cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0, 2 * 3.14159265358979323846);
        // Filled before it is stroked, so that the outline lies on top of the fill. Both calls
        // preserve the path, which is why it is cleared by hand at the end.
        if (c.fill) {
            setColour(cr, *c.fill);
            cairo_fill_preserve(cr);
        }
        if (c.stroke) {
            setStroke(cr, *c.stroke);
            cairo_stroke_preserve(cr);
        }
        cairo_new_path(cr);
    }
    void operator()(const Arc& a) const {
        cairo_new_path(cr);
        setStroke(cr, a.stroke);
        cairo_arc(cr, a.centre.x, a.centre.y, a.radius, a.from, a.to);
        cairo_stroke(cr);
    }
    void operator()(const Text& t) const {
        if (!withText) return;
        cairo_save(cr);
        selectFont(cr, t.size, t.bold);
        setColour(cr, t.colour);
        // The origin moves to the anchor before the rotation, so the text turns about that point.
        // With y down cairo's positive angles run clockwise, hence the minus sign for a
        // counter-clockwise turn.
        cairo_translate(cr, t.at.x, t.at.y);
        cairo_rotate(cr, -t.turn);
        double w = advance(cr, t.text);
        // A text 40 units wide starts at -20 for a middle anchor and at -40 for an end anchor. The
        // shift is applied after the rotation, so it runs along the turned baseline.
        double shift = t.anchor == Anchor::middle ? -w / 2 : t.anchor == Anchor::end ? -w : 0;
        cairo_move_to(cr, shift, 0);
        cairo_show_text(cr, t.text.c_str());
        // cairo_show_text leaves a current point behind the last glyph, which cairo_restore would
        // not remove.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
};

void draw(cairo_t* cr, const Plot& plot, bool withText = true) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, plot.background);
    cairo_paint(cr);
    for (const auto& item : plot.items)
        std::visit(Drawer{cr, withText}, item);
    checkStatus(cairo_status(cr));
}

// Cairo's document with the texts added as elements before its end.
std::string withSvgTexts(std::string svg, const Plot& plot) {
    std::string texts;
    for (const auto& item : plot.items) {
        if (const auto* t = std::get_if<Text>(&item)) texts += svgText(*t);
    }
    // The last closing tag is that of the root element. Texts inserted before it come after all of
    // cairo's shapes, so in an SVG they lie on top whatever their place among the items.
    const std::size_t end = svg.rfind("</svg>");
    if (end == std::string::npos) throw std::runtime_error("drawing failed: no SVG document");
    svg.insert(end, texts);
    return svg;
}

// Sets `scale` to the factor the caller must apply to its context, so that drawing in plot units
// fills the page. The surface keeps the address of `bytes`, which must neither move nor die before
// the surface is finished.
SurfacePtr vectorSurface(ImageFormat format, std::string& bytes, const Plot& plot, double& scale) {
    if (format == ImageFormat::svg) {
        scale = 1;
        cairo_surface_t* s =
            cairo_svg_surface_create_for_stream(appendBytes, &bytes, plot.width, plot.height);
        cairo_svg_surface_restrict_to_version(s, CAIRO_SVG_VERSION_1_1);
        cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
        return {s, cairo_surface_destroy};
    }
    scale = kPdfPointsPerUnit;
    return {cairo_pdf_surface_create_for_stream(appendBytes, &bytes, plot.width * scale,
                                                plot.height * scale),
            cairo_surface_destroy};
}

std::string renderVector(const Plot& plot, ImageFormat format) {
    // Declared before the surface so that it is destroyed after it: when a check throws, the
    // surface may still write here while it is torn down.
    std::string bytes;
    double scale = 1;
    SurfacePtr surface = vectorSurface(format, bytes, plot, scale);
    checkStatus(cairo_surface_status(surface.get()));
    {
        // The inner block drops the context, and its reference to the surface, before the surface
        // is finished.
        ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
        cairo_scale(cr.get(), scale, scale);
        draw(cr.get(), plot, format != ImageFormat::svg);
    }
    // Finishing writes out the rest of the document, so `bytes` is complete only from here on. The
    // check after it catches errors raised by that last output.
    cairo_surface_finish(surface.get());
    checkStatus(cairo_surface_status(surface.get()));
    return format == ImageFormat::svg ? withSvgTexts(std::move(bytes), plot) : bytes;
}

std::string renderPng(const Plot& plot, double scale) {
    // Adding 0.5 before the cast rounds to the nearest pixel: 333 units at 1.5 pixels each are
    // 499.5 and become 500. The format has no alpha, so the image is opaque.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                  static_cast<int>(plot.width * scale + 0.5),
                                                  static_cast<int>(plot.height * scale + 0.5)),
                       cairo_surface_destroy);
    checkStatus(cairo_surface_status(surface.get()));
    {
        ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
        if (scale != 1) cairo_scale(cr.get(), scale, scale);
        draw(cr.get(), plot);
    }
    std::string bytes;
    checkStatus(cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes));
    return bytes;
}

} // namespace

// The surface is only measured on, so one pixel is enough. The returned function owns surface and
// context through shared pointers; its copies use the same context, which lives until the last
// copy is gone.
TextWidth cairoTextWidth() {
    auto surface = std::shared_ptr<cairo_surface_t>(
        cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy);
    auto cr = std::shared_ptr<cairo_t>(cairo_create(surface.get()), cairo_destroy);
    return [surface, cr](const std::string& text, double size, bool bold) {
        selectFont(cr.get(), size, bold);
        return advance(cr.get(), text);
    };
}

// `pixelsPerUnit` reaches only the PNG; SVG and PDF ignore it.
std::string renderPlot(const Plot& plot, ImageFormat format, double pixelsPerUnit) {
    return format == ImageFormat::png ? renderPng(plot, pixelsPerUnit) : renderVector(plot, format);
}

void releaseFontCaches() {
    // Cairo goes first, because its cached fonts still hold fontconfig data that FcFini then
    // frees.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace vorb::plot
