#pragma once
// The windows' geometry is written in twips, as they were designed: 15 twips make one logical
// pixel, and Qt scales logical pixels for the screen. The main window, the advanced timing
// windows and the help window all convert here.
namespace kestrova::ui {

inline constexpr int kTwipsPerPixel = 15;

// To the nearest pixel; a whole number of twips never lies halfway between two pixels.
constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Unrounded, for what Qt takes in fractions of a pixel, such as a paragraph's margins.
constexpr double TwipsToExactPixels(int twips)
{
    return twips / static_cast<double>(kTwipsPerPixel);
}

static_assert(TwipsToPixels(7425) == 495 && TwipsToPixels(112) == 7 && TwipsToPixels(113) == 8
              && TwipsToPixels(-113) == -8);

} // namespace kestrova::ui
