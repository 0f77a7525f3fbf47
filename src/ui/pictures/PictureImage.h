#pragma once
#include <QImage>
#include <QString>

// The picture of a reference for the section windows' preview, read as
// printing reads it: a null image when printing could not read it either.
QImage ReadPictureImage(const QString& path);
