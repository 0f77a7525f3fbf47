#pragma once

class QWidget;

// Puts a dialog in the middle of the main window it belongs to, as the
// old dialogs placed themselves on initialisation.
void CentreOverMainWindow(QWidget* dialog);
