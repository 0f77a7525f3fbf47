#pragma once
#include <string>
#include <vector>

#include "core/exchange/ExchangeQuestion.h"

// The platform files, UTF-8. Each adds the questions it wrote to
// `report.nDone` and notes what it had to change (pictures).
std::string WriteMoodleXml(const std::vector<ExchangeCategory>& categories, ExchangeReport& report);
std::string WriteGift(const std::vector<ExchangeCategory>& categories, ExchangeReport& report);
