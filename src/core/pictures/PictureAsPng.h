#pragma once
#include <string>

struct CBmpImage;
struct RgbImage;

// The decoded picture as RGB rows; pixels run-length data left unset are
// white, as on paper.
RgbImage BmpToRgb(const CBmpImage& image);

// The picture file `path` as the bytes of a PNG file, for a platform that
// shows pictures but cannot read Windows bitmaps. False, with the reader's
// reason, when the file cannot be read as a picture.
bool PictureAsPng(const std::string& path, std::string& png, std::string& reason);
