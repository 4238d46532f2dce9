#pragma once

// Modal boxes of plain text. Other handlers and timers run while one is open.

#include <QString>

class QWidget;

// These two have the program's name as caption.
void ShowMessage(QWidget* owner, const QString& text);
void ShowError(QWidget* owner, const QString& text);

// Has a Cancel button if asked to, and returns false when that was pressed or the box was closed.
bool ShowWarning(QWidget* owner, const QString& text, const QString& caption, bool withCancel);
