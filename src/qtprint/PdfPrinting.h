#pragma once
#include <QPageSize>

#include <string>

#include "core/printing/CPrintLayout.h"

class CQdIdxDoc;

// The test printed into a PDF file at `path` on the Qt renderer, as its
// page setup says (output type and fonts included), without windows; a Qt
// application must exist. False after a message.
bool PrintDocumentAsPdf(const CQdIdxDoc& doc, QPageSize::PageSizeId paper, const std::string& path,
                        const PrintJobChoices& choices = {});
