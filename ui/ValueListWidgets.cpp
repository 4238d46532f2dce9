#include "ui/ValueListWidgets.h"

#include "ui/ValueListImages.h"
#include "ui/ValueListKinds.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

using namespace PropRow;

namespace {

constexpr QStringView kDots = u"...";
constexpr QStringView kTriangle = u"▼";

} // namespace

QPalette LightPalette()
{
    const QColor face(0xECECEC);
    QPalette palette(face, face);
    palette.setColor(QPalette::Base, kWhite);
    palette.setColor(QPalette::Highlight, 0x3070C0);
    palette.setColor(QPalette::HighlightedText, kWhite);
    return palette;
}

TCustomButton::TCustomButton(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(kButtonSize, kButtonSize);
    setFocusPolicy(Qt::NoFocus);
    SetDropsDown(false);
}

void TCustomButton::SetDropsDown(bool dropsDown)
{
    setText((dropsDown ? kTriangle : kDots).toString());
}

void TCustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (text() == kTriangle) {
        DrawComboButton(painter, rect(), isDown());
        return;
    }
    DrawButtonFace(painter, rect(), isDown());
    for (const int x : {4, 8, 12})
        painter.fillRect(x, 10, 2, 2, Qt::black);
}

TZelPopupForm::TZelPopupForm(QWidget* parent) : QFrame(parent, Qt::Popup), calendar(new QCalendarWidget(this))
{
    setAttribute(Qt::WA_WindowPropagation); // the list's font and palette
    setFrameStyle(QFrame::Box | QFrame::Plain);
    resize(138, 157); // grows if the font needs more

    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(calendar);
}

void TZelPopupForm::ShowAt(QPoint global)
{
    const QRect room = parentWidget()->screen()->availableGeometry();
    move(std::max(room.left(), std::min(global.x(), room.right() + 1 - width())),
         std::max(room.top(), std::min(global.y(), room.bottom() + 1 - height())));
    show();
    calendar->setFocus();
}
