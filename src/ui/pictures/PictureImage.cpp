#include "ui/pictures/PictureImage.h"

#include <QImageReader>

QImage ReadPictureImage(const QString& path)
{
    // Only what printing takes: a Windows bitmap, whatever the name says.
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    return reader.read();
}
