#include "platform/widgets/Lamp.h"

#include <QPainter>

#include <algorithm>
#include <utility>

void Lamp::SetColour(Colour newColour)
{
    if (std::exchange(colour, newColour) != newColour)
        update();
}

void Lamp::paintEvent(QPaintEvent* /*event*/)
{
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0 - 1.5;
    const QColor glass = IsLit() ? QColor(0, 80, 255) : QColor(200, 200, 200);
    QRadialGradient shine(centre, radius, centre - QPointF(radius, radius) / 2.5);
    shine.setColorAt(0, glass.lighter(IsLit() ? 170 : 115));
    shine.setColorAt(0.7, glass);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(glass.darker(170), 1.5));
    painter.setBrush(shine);
    painter.drawEllipse(centre, radius, radius);
}
