// Pictures the program exported, as the program tests read them back: in
// one pixel format (an animation frame by frame), compared pixel by pixel,
// and the box round the pixels of a colour.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace program_pictures
{
// A null picture when the file is missing or unreadable.
inline QImage Load(const std::string& path)
{
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// The frames of an animated picture (a GIF) in that format; none when the
// file is missing or unreadable.
inline std::vector<QImage> Frames(const std::string& path)
{
    std::vector<QImage> frames;
    QImageReader reader(QString::fromStdString(path));
    for (QImage image = reader.read(); !image.isNull(); image = reader.read())
        frames.push_back(image.convertToFormat(QImage::Format_RGB32));
    return frames;
}

// Pixels that differ between two pictures of one size within x0 <= x < x1,
// y0 <= y < y1 (the whole picture by default); -1 when they cannot be
// compared.
inline long PixelsApart(const QImage& a, const QImage& b, int x0 = 0, int y0 = 0, int x1 = INT_MAX,
                        int y1 = INT_MAX)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    long n = 0;
    for (int y = y0; y < y1 && y < a.height(); ++y)
        for (int x = x0; x < x1 && x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

// The pixels that pass the test, and the box round them (left > right when
// there are none).
struct PixelBox
{
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

inline PixelBox BoxOf(const QImage& image, const std::function<bool(QRgb)>& passes)
{
    PixelBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (passes(image.pixel(x, y)))
            {
                ++box.count;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}
} // namespace program_pictures
