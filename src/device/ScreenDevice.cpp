#include "device/ScreenDevice.h"

namespace vorb {

ScreenDevice::ScreenDevice(Platform& platform)
    : viewport_(screen_), graphics_(screen_, viewport_),
      console_(screen_, Font::vga(), viewport_, graphics_), keyboard_(platform, screen_) {}

void ScreenDevice::setScreenMode() {
    screen_.reset();
    viewport_.reset();
    graphics_.reset();
    console_.reset();
}

} // namespace vorb
