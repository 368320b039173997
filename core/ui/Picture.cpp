/*
 * Loads picture files and draws them, stretched or fitted, onto an opaque image of the size asked
 * for.
 */
#include "core/ui/Picture.h"

#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace qv {

PictureError::PictureError(const QString& path)
    : std::runtime_error(("Error loading picture " + path).toStdString()), path_(path)
{
}

namespace {

// Nearest whole number, halves to even.
int roundEven(double v)
{
    // nearbyint follows the current rounding mode, whose default gives halves to even: 50.5
    // becomes 50 and 51.5 becomes 52.
    return int(std::nearbyint(v));
}

} // namespace

QRect fittedRect(int imageWidth, int imageHeight, int width, int height)
{
    // Guards the divisions below; sizes under zero are returned as zero.
    if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0)
        return QRect(0, 0, std::max(width, 0), std::max(height, 0));
    const double r = double(imageWidth) / double(imageHeight);
    const double target = double(width) / double(height);
    double w = 0;
    double h = 0;
    // A picture wider in proportion than the target is limited by the width: 400 by 200 in 100 by
    // 100 gives 100 by 50, placed at (0, 25).
    if (target < r) {
        w = width;
        h = width / r;
    } else {
        w = height * r;
        h = height;
    }
    const int dw = roundEven(w);
    const int dh = roundEven(h);
    return QRect(roundEven((width - dw) / 2.0), roundEven((height - dh) / 2.0), dw, dh);
}

QImage loadPictureResized(const QString& path, int& width, int& height, const QColor& background, bool keepAspect)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw PictureError(path);
    // One -1 is enough to replace both sizes: -1 by 200 with a 640 by 480 picture gives 640 by
    // 480.
    if (width == -1 || height == -1) {
        width = picture.width();
        height = picture.height();
    }
    if (width <= 0 || height <= 0)
        throw PictureError(path);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = keepAspect ? fittedRect(picture.width(), picture.height(), width, height)
                                    : QRect(0, 0, width, height);
    painter.drawImage(target, picture);
    painter.end();
    return image;
}

} // namespace qv
