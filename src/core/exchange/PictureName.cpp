#include "core/exchange/PictureName.h"

#include <cctype>

std::string PngName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return (name.empty() ? "picture" : name) + ".png";
}
