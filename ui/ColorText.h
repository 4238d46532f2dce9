#pragma once

// Colours as rows hold them: a name such as "clRed", or "$00BBGGRR".

#include <QColor>
#include <QString>

// The name, if the colour has one.
QString ColorToString(const QColor& color);
// An invalid colour for a text that is neither a name nor a number.
QColor StringToColor(const QString& text);
