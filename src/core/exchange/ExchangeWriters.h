#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/exchange/ExchangeQuestion.h"

// The platform files, UTF-8. Each adds the questions it wrote to
// `report.nDone` and notes what it had to change (pictures).
// Moodle XML embeds each question's picture as a PNG file when `loadPng`
// gives one (path in, PNG bytes or a reason out); without a loader, or when
// it fails, the picture is left out and reported.
using PngLoader = std::function<bool(const std::string& path, std::string& png, std::string& reason)>;
// Each picture file is read and encoded once per export. Characters XML
// cannot hold are left out (a vertical tab or carriage return becomes a
// line break) and the question is reported as converted.
std::string WriteMoodleXml(const std::vector<ExchangeCategory>& categories, ExchangeReport& report,
                           const PngLoader& loadPng = nullptr);
// The same, handed to `sink` piece by piece; once the sink returns false
// (a failed write) nothing more is handed to it.
using XmlSink = std::function<bool(const char* data, size_t size)>;
void WriteMoodleXml(const std::vector<ExchangeCategory>& categories, ExchangeReport& report, const PngLoader& loadPng,
                    const XmlSink& sink);
std::string WriteGift(const std::vector<ExchangeCategory>& categories, ExchangeReport& report);
