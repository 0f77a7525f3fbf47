#pragma once
#include <string>

// The name a picture takes in a platform file: its file name with ".png",
// in characters that need no escaping in a URL or an attribute.
std::string PngName(const std::string& path);
