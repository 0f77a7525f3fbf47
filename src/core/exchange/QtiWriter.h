#pragma once
#include <string>
#include <vector>

#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/ZipArchive.h"

// A test as an IMS content package in the QTI 1.2 dialect Canvas imports
// (Blackboard and D2L read it too): "imsmanifest.xml", one assessment
// "ID/ID.xml" holding every question in the test's order (item titles name
// the section), and each picture once as "images/NAME.png", shown from the
// question's HTML through "$IMS-CC-FILEBASE$/images/NAME.png". `title` is
// the test's title (Windows-1252); pictures come through `loadPng` as for
// Moodle XML, and what is left out is reported the same way.
std::vector<ZipEntry> WriteQtiPackage(const std::string& title, const std::vector<ExchangeCategory>& categories,
                                      ExchangeReport& report, const PngLoader& loadPng = nullptr);
