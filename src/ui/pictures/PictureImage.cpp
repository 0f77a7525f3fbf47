#include "ui/pictures/PictureImage.h"

#include "core/pictures/BmpReader.h"

QImage ReadPictureImage(const QString& path)
{
    // The reader printing uses, so the preview shows what will be printed.
    CBmpImage picture;
    std::string reason;
    if (!ReadBmpFile(path.toStdString(), picture, reason)) return QImage();
    // The decoded words are 0xAARRGGBB, as ARGB32 holds them.
    return QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_ARGB32)
        .copy();
}
