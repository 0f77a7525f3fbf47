#include "ui/framework/DialogText.h"

#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"

namespace DialogText {

QString ToWidget(const std::string& bytes) { return QString::fromStdString(Cp1252::ToUtf8(bytes)); }

bool FromWidget(const QString& text, int maxChars, std::string& bytes)
{
    std::string converted, bad;
    if (!Cp1252::FromUtf8(text.toStdString(), converted, &bad)) {
        QdMessage("The character \"" + bad +
                      "\" cannot be stored in a test file. Please type it another way or leave it out.",
                  MsgIcon::Exclamation);
        return false;
    }
    // One byte per character in the file, so the byte count is the length.
    if (!CheckLength(converted.size(), maxChars)) return false;
    bytes = converted;
    return true;
}

bool IntFromWidget(const QString& text, int min, int max, int& value)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok) {
        QdMessage("Please enter an integer.", MsgIcon::Exclamation);
        return false;
    }
    if (n < min || n > max) {
        QdMessage("Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".",
                  MsgIcon::Exclamation);
        return false;
    }
    value = static_cast<int>(n);
    return true;
}

bool CheckLength(size_t length, int maxChars)
{
    if (maxChars < 0 || length <= static_cast<size_t>(maxChars)) return true;
    QdMessage("Please enter no more than " + std::to_string(maxChars) + " characters.", MsgIcon::Exclamation);
    return false;
}

} // namespace DialogText
