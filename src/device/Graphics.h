#pragma once
// Graphics state shared by the point, line, arc and macro operations.
#include "device/Viewport.h"

#include <cstdint>

namespace vorb {

class Screen;

class Graphics {
public:
    Graphics(Screen& screen, Viewport& viewport) : screen_(screen), viewport_(viewport) { reset(); }

    // As after a mode set: cursor and pen at the viewport centre.
    void reset();
    // What a clear of the viewport or the screen does to the graphics cursor.
    void moveToViewportCentre();

    float worldX() const { return worldX_; }
    float worldY() const { return worldY_; }
    PixelPoint pen() const { return pen_; }
    int drawingColour() const { return drawingColour_; }

private:
    Screen& screen_;
    Viewport& viewport_;
    float worldX_ = 0, worldY_ = 0;
    PixelPoint pen_{};
    int drawingColour_ = 15;
    bool blankPending_ = false;
};

} // namespace vorb
