#pragma once
#include <string>

// Standard base64 (RFC 4648) with padding, on one line.
std::string EncodeBase64(const std::string& bytes);
