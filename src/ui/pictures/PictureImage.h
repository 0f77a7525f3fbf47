#pragma once
#include <QImage>
#include <QString>

// The picture of a reference for the section windows' preview: a null
// image when the file cannot be read as a Windows bitmap.
QImage ReadPictureImage(const QString& path);
