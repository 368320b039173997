#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace qv {

// A picture file that is missing, unreadable or cannot be decoded.
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const QString& path);
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Loads a picture file onto a new image of width by height pixels, first
// filled with `background`. A width or height of -1 asks for the picture's
// own size, which both variables then receive. With keepAspect false the
// picture is stretched over the whole image; with true it is fitted inside
// and centred, the bands left in the background colour. Transparent parts
// show the background. Throws PictureError when the file cannot be loaded.
QImage loadPictureResized(const QString& path, int& width, int& height, const QColor& background, bool keepAspect);

// Where a picture of imageWidth by imageHeight is drawn inside width by
// height with its proportions kept: the rectangle is centred, sides rounded
// to the nearest whole pixel with halves to even.
QRect fittedRect(int imageWidth, int imageHeight, int width, int height);

} // namespace qv
