#pragma once
#include <Qt>

class QDialog;
class QDialogButtonBox;

// The dialogs' "OK" (default) and "Cancel" buttons, wired to accept and
// reject; the caller places the box.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, Qt::Orientation orientation = Qt::Horizontal);
