#include "device/Graphics.h"

namespace vorb {

void Graphics::reset() {
    drawingColour_ = 15;
    moveToViewportCentre();
}

void Graphics::moveToViewportCentre() {
    pen_ = viewport_.centre();
    worldX_ = static_cast<float>(pen_.x);
    worldY_ = static_cast<float>(pen_.y);
    blankPending_ = false;
}

} // namespace vorb
