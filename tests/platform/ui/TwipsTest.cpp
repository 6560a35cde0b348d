/*
 * Checks the conversion at 15 twips to the pixel, rounded alike on both sides of zero: 7 and -7
 * give 0, 8 gives 1 and -8 gives -1.
 */
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

TEST(Twips, ConvertToTheNearestPixel)
{
    const struct {
        int twips, pixels;
    } cas[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {14355, 957}, {9300, 620}, {1815, 121}, {-8, -1}, {-7, 0}};
    for (const auto& c : cas)
        EXPECT_EQ(ui::twipsToPixels(c.twips), c.pixels) << c.twips;
}
