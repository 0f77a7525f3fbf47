#include "ui/spelling/SpellContextMenu.h"

#include "core/common/Cp1252.h"
#include "core/spelling/SpellWords.h"
#include "ui/framework/DialogText.h"
#include "ui/spelling/CSpellService.h"

#include <QPlainTextEdit>
#include <QTextBlock>


namespace {

constexpr size_t kMenuSuggestions = 6;

} // namespace

std::unique_ptr<QMenu> MakeSpellContextMenu(QPlainTextEdit* edit, CSpellService& spelling, const QPoint& pos,
                                           const std::function<void(const std::string&)>& replace)
{
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu(pos));
    const QTextCursor at = edit->cursorForPosition(pos);
    const QTextBlock block = at.block();
    std::string bytes;
    CHunspellDictionary* words = spelling.LoadedWords();
    if (words && !edit->isReadOnly() && Cp1252::FromUtf8(block.text().toStdString(), bytes)) {
        const size_t place = size_t(at.positionInBlock());
        for (const SpellWord& w : FindSpellWords(bytes)) {
            if (place < w.nStart || place > w.nEnd) continue;
            const std::string word = bytes.substr(w.nStart, w.nEnd - w.nStart);
            if (words->IsKnown(word)) break;
            QAction* first = menu->actions().value(0);
            const int start = block.position() + int(w.nStart), end = block.position() + int(w.nEnd);
            std::vector<std::string> suggestions = words->Suggest(word);
            if (suggestions.size() > kMenuSuggestions) suggestions.resize(kMenuSuggestions);
            for (const std::string& s : suggestions) {
                auto* action = new QAction(DialogText::ToWidget(s), menu.get());
                QFont bold = action->font();
                bold.setBold(true);
                action->setFont(bold);
                QObject::connect(action, &QAction::triggered, edit, [edit, start, end, s, replace] {
                    QTextCursor cursor(edit->document());
                    cursor.setPosition(start);
                    cursor.setPosition(end, QTextCursor::KeepAnchor);
                    edit->setTextCursor(cursor);
                    replace(s);
                });
                menu->insertAction(first, action);
            }
            if (suggestions.empty()) {
                auto* none = new QAction(QStringLiteral("(no suggestions)"), menu.get());
                none->setEnabled(false);
                menu->insertAction(first, none);
            }
            auto* add = new QAction(QStringLiteral("Add to dictionary"), menu.get());
            QObject::connect(add, &QAction::triggered, &spelling, [&spelling, word] { spelling.AddWord(word); });
            menu->insertAction(first, add);
            menu->insertSeparator(first);
            break;
        }
    }
    return menu;
}
