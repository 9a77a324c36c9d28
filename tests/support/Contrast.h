#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

// Readability as WCAG measures it: the contrast ratio of two colours' relative luminances,
// from 1 (the same) to 21 (black on white). 3:1 is the least for the parts of a control.
namespace Contrast {

inline double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

inline double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well a picture (text, an icon) stands out from what is behind it, from two shots of the
// same place: with the picture, and without it. Each pixel the picture changes is measured
// against the pixel behind it; the result is the contrast that the best quarter of those
// pixels reach, so that the picture's outline carries it (a yellow folder drawn dark around
// its edge reads on yellow) while a few anti-aliased edge pixels neither make nor spoil it.
// A picture that changes no pixel (nothing drawn) has the contrast 1.
inline double pictureContrast(const QImage &withPicture, const QImage &withoutPicture)
{
    const QImage with = withPicture.convertToFormat(QImage::Format_RGB32);
    const QImage without = withoutPicture.convertToFormat(QImage::Format_RGB32);
    std::vector<double> ratios;
    for (int y = 0; y < std::min(with.height(), without.height()); ++y)
        for (int x = 0; x < std::min(with.width(), without.width()); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ratios.push_back(ratio(with.pixel(x, y), without.pixel(x, y)));
        }
    if (ratios.empty())
        return 1.0;
    std::sort(ratios.begin(), ratios.end(), std::greater<double>());
    return ratios[ratios.size() / 4];
}

} // namespace Contrast
