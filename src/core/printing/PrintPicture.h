#pragma once
#include <string>

#include "core/pictures/CPictureState.h"
#include "core/printing/IPrintDevice.h"

// The render step of a picture item: loads the picture its reference names
// into `picture`, draws it stretched onto trunc(s x W) by trunc(s x H)
// device units at (x, y) and releases it. A scale of 0 or a picture that
// cannot be loaded goes to the device as no picture (its place stays
// empty); one the device runs out of memory drawing prints "Error reading
// bitmap: PATH" in `textFont` instead. False only when the device failed.
bool DrawPicture(int x, int y, const std::string& reference, IPrintDevice& device, CPictureState& picture,
                 const QdLogFont& textFont);

// trunc(scale x pixels), kept inside an int for absurd scales.
int PictureDeviceSize(float scale, int pixels);
