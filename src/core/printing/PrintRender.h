#pragma once

#include "core/printing/CPrintItem.h"
#include "core/printing/IPrintDevice.h"
#include "core/printing/PrintFonts.h"

// Draws the items of page `page` (from 1) on the device, in list order, up
// to the page's end; pictures are looked for as in `testDir`. False, after
// the message, when drawing failed.
bool RenderPrintPage(const CPrintItemList& items, int page, const PrintFonts& fonts,
                     IPrintDevice& device, const std::string& testDir = std::string());
