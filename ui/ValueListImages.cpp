#include "ui/ValueListImages.h"

#include "ui/ValueListKinds.h"

#include <QPainter>

namespace PropRow {

void DrawFrame(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

void DrawTriangle(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({rect.topLeft(), rect.topRight(), {rect.center().x(), rect.bottom()}}));
    painter.restore();
}

void DrawTick(QPainter& painter, QPoint left, QPoint bottom, QPoint right, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygon({left, bottom, right}));
    painter.restore();
}

void DrawButtonFace(QPainter& painter, const QRect& rect, bool down)
{
    painter.fillRect(rect, QColor(down ? kSilver : 0xECECEC));
    DrawFrame(painter, rect, 0xA0A0A0);
}

void DrawFoldIcon(QPainter& painter, QPoint topLeft, bool expanded)
{
    const QRect box(topLeft, QSize(9, 9));
    painter.fillRect(box, QColor(kWhite));
    DrawFrame(painter, box, kGray);
    painter.fillRect(box.adjusted(2, 4, -2, -4), QColor(kBlack));
    if (!expanded)
        painter.fillRect(box.adjusted(4, 2, -4, -2), QColor(kBlack));
}

void DrawCheckImage(QPainter& painter, QPoint topLeft, bool checked)
{
    const QRect box(topLeft, QSize(13, 13));
    painter.fillRect(box, QColor(kWhite));
    DrawFrame(painter, box, kGray);
    if (checked)
        DrawTick(painter, topLeft + QPoint(3, 7), topLeft + QPoint(5, 9), topLeft + QPoint(10, 4), kBlack);
}

void DrawComboButton(QPainter& painter, const QRect& rect, bool down)
{
    DrawButtonFace(painter, rect, down);
    DrawTriangle(painter, QRectF(QRectF(rect).center() - QPointF(4, 1.5), QSizeF(8, 4)), kBlack);
}

} // namespace PropRow
