#pragma once
// Layouts are given in twips, as the old windows were designed: 15 twips = 1 pixel at
// 96 dpi; a layout value converts to the nearest whole pixel.

namespace ui {

constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}

} // namespace ui
