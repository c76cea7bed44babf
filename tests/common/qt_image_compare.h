// Two pictures compared as a user sees them: an edge that falls a pixel
// apart is not a difference.
#pragma once

#include <QImage>

namespace qt_image_compare
{
// Pixels of two pictures of one size that differ, a pixel counted only when
// neither picture has the other's colour within one pixel of it: an edge
// that falls a pixel apart is not a difference. -1 when the pictures cannot
// be compared.
inline long PixelsApartBeyondNeighbours(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    auto near = [](const QImage& image, int x, int y, QRgb colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() &&
                    (image.pixel(nx, ny) & 0xffffff) == (colour & 0xffffff))
                    return true;
            }
        return false;
    };
    long apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if ((pa & 0xffffff) != (pb & 0xffffff) && !(near(b, x, y, pa) && near(a, x, y, pb)))
                ++apart;
        }
    return apart;
}
} // namespace qt_image_compare
