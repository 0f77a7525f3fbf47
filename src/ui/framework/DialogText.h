#pragma once
#include <QString>
#include <string>

// The edge between widgets (Unicode) and test files (Windows-1252 bytes).
namespace DialogText {

QString ToWidget(const std::string& bytes);

// The dialog-data check of a text field: at most `maxChars` characters, all
// of which a test file can hold. Shows the message and returns false
// otherwise; `bytes` then is unchanged.
bool FromWidget(const QString& text, int maxChars, std::string& bytes);

// The dialog-data check of a number field: an integer from `min` to `max`.
// Shows the framework's message and returns false otherwise; `value` then
// is unchanged.
bool IntFromWidget(const QString& text, int min, int max, int& value);

// The length check alone: false, after the framework's message, when
// `length` characters are more than `maxChars`.
bool CheckLength(size_t length, int maxChars);

} // namespace DialogText
