#pragma once
#include <functional>
#include <memory>
#include <string>

#include <QMenu>

class CSpellService;
class QPlainTextEdit;
class QPoint;

// Builds the field's own context menu at `pos` (viewport coordinates); over a
// word the dictionary does not know, its suggestions and "Add to
// dictionary" come first. A suggestion chosen is handed to `replace` with
// the word selected in the field.
std::unique_ptr<QMenu> MakeSpellContextMenu(QPlainTextEdit* edit, CSpellService& spelling, const QPoint& pos,
                                           const std::function<void(const std::string&)>& replace);
