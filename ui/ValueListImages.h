#pragma once

// The property list's small pictures. They are drawn, not stored, so that they are sharp at any scaling.

#include <QColor>
#include <QRect>

class QPainter;

namespace PropRow {

// One pixel wide, inside the rectangle.
void DrawFrame(QPainter& painter, const QRect& rect, const QColor& color);
// Pointing down.
void DrawTriangle(QPainter& painter, const QRectF& rect, const QColor& color);
// Two pixels wide: down from the left point, then up to the right one.
void DrawTick(QPainter& painter, QPoint left, QPoint bottom, QPoint right, const QColor& color);
void DrawButtonFace(QPainter& painter, const QRect& rect, bool down);

void DrawFoldIcon(QPainter& painter, QPoint topLeft, bool expanded);
void DrawCheckImage(QPainter& painter, QPoint topLeft, bool checked);
void DrawComboButton(QPainter& painter, const QRect& rect, bool down = false);

} // namespace PropRow
