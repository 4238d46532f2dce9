// Draws the rows. The editors are set up elsewhere: Qt paints far too often for that.

#include "ui/ClsValueList.h"
#include "ui/ColorText.h"
#include "ui/ValueListImages.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace PropRow;

namespace {

constexpr int H = kRowHeight;
constexpr int M = kLeftMargin;

int MulDiv(int value, int factor, int divisor)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * factor / divisor));
}

// The last of the 255 bands stops one step short of the end colour.
void DoVertical(QPainter& painter, const QColor& begin, const QColor& end, const QRect& rect)
{
    for (int band = 0; band < 255; ++band) {
        const int top = MulDiv(band, rect.height(), 256);
        const int bottom = MulDiv(band + 1, rect.height(), 256);
        const auto channel = [band](int from, int to) { return from + MulDiv(band, to - from, 255); };
        if (bottom > top) {
            painter.fillRect(rect.left(), rect.top() + top, rect.width(), bottom - top,
                             QColor(channel(begin.red(), end.red()), channel(begin.green(), end.green()),
                                    channel(begin.blue(), end.blue())));
        }
    }
}

// Draws one row.
struct RowPainter {
    QPainter& painter;
    const TPropValue& row;
    bool enabled;
    int y;
    int divider;
    int width; // of the whole control
    int right; // without the scroll bar

    void ShowCategory(const QColor& begin, const QColor& end) const
    {
        DoVertical(painter, begin, end, Edges(M + 1, y + 1, width, y + H));
        SetBold(true);
        Text(Edges(M + 5, y - 1, width, y + H + 1), row.Caption, kMaroon);
        DrawFoldIcon(painter, {2, y + 5}, row.Expanded);
    }

    void ShowData() const
    {
        SetBold(row.Bold);
        const QRect name = Edges(M + 5, y, divider, y + H - 1);
        if (row.ReadOnly && enabled) {
            Text(name, row.Caption, kGray);
            if (row.OptionIndex >= 0 && !row.Options)
                Value(2, right - H, row.ValueText, kGray);
            else
                Value(2, width, OptionOrValueWithUnit(), kGray);
            return;
        }
        ChangedDot();
        Text(name, row.Caption, Color(kNavy));
        ValueByKind();
    }

    // Leaves the value to the editor.
    void ShowSelectData() const
    {
        const QRect name = Edges(M + 1, y + 1, divider, y + H);
        painter.fillRect(name, QColor(kDisabledColor));
        ChangedDot();
        DrawFrame(painter, name, enabled ? kBlack : kGray);
        SetBold(row.Bold);
        Text(Edges(M + 5, y + 1, divider, y + H - 1), row.Caption, enabled ? kBlack : kWhite);

        QPen dotted(QColor(kDisabledColor), 1, Qt::CustomDashLine, Qt::FlatCap);
        dotted.setDashPattern({3, 3});
        Outline(Edges(divider + 1, y + 1, width, y + H + 1), dotted, 0);
        Chevrons();
        if (enabled && !row.ReadOnly && KindOf(row).look == Look::Color)
            Swatch(y + 3);
    }

    void ValueByKind() const
    {
        const QRgb color = Color(KindOf(row).color);
        switch (KindOf(row).look) {
        case Look::Text:
            Value(2, width, WithUnit(row.ValueText), color);
            break;
        case Look::Dots:
            Value(2, right - H, WithUnit(row.ValueText), color);
            RoundButton();
            Text(Edges(right - H + 2, y + 1, right - 1, y + H - 1), "...", color, Qt::AlignHCenter);
            break;
        case Look::Color:
            Swatch(y + 1);
            Value(H + 2, width, WithUnit(OptionOrValueText(row)), color);
            RoundButton();
            DrawTriangle(painter, Edges(right - H + 4, y + 8, right - 5, y + H - 5), color);
            break;
        case Look::CheckText:
            DrawFrame(painter, Square(y + 1), kBlack);
            if (row.Checked) {
                DrawTick(painter, {divider + 5, y + 6}, {divider + H / 2 - 2, y + H - 6},
                         {divider + H / 2 + 2, y + 3}, color);
            }
            Value(H + 2, width, WithUnit(row.ValueText), color);
            break;
        case Look::CheckOption:
            DrawCheckImage(painter, {divider + 2, y + 2}, row.OptionIndex == 1 || row.Checked);
            Value(H + 2, width - H, WithUnit(row.OptionIndex < 0 ? row.ValueText : OptionText(row)), color);
            ComboImage();
            break;
        case Look::OptionText:
            Value(2, width, row.OptionIndex < 0 ? row.ValueText : OptionText(row), color);
            break;
        case Look::DropDown:
            if (!enabled)
                break;
            Value(2, right - H - 1, OptionOrValueWithUnit(), color);
            if (row.Options)
                ComboImage();
            break;
        }
    }

    QRgb Color(QRgb whenEnabled) const { return enabled ? whenEnabled : kDisabledColor; }
    QString WithUnit(const QString& text) const { return text + " " + row.Unit; }
    QRect Square(int top) const { return {divider + 2, top, H - 5, H - 4}; }

    QString OptionOrValueWithUnit() const
    {
        return row.OptionIndex < 0 ? WithUnit(row.ValueText) : OptionText(row);
    }

    void SetBold(bool bold) const
    {
        QFont font = painter.font();
        font.setPointSize(8);
        font.setBold(bold);
        painter.setFont(font);
    }

    void Text(const QRect& rect, const QString& text, QRgb color, Qt::Alignment across = Qt::AlignLeft) const
    {
        painter.setPen(QColor(color));
        if (rect.isValid())
            painter.drawText(rect, Qt::TextSingleLine | Qt::AlignVCenter | across, text);
    }

    void Value(int indent, int end, const QString& text, QRgb color) const
    {
        Text(Edges(divider + indent, y + 1, end, y + H - 3), text, color);
    }

    // Only for curves and slopes: at 125% scaling it would blur the straight lines.
    void Smoothly(const std::function<void()>& draw) const
    {
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw();
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    // One pixel wide, inside the rectangle.
    void Outline(const QRect& rect, const QPen& pen, int radius) const
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        Smoothly([&] { painter.strokePath(path, pen); });
    }

    void RoundButton() const
    {
        Outline(Edges(right - H, y + 1, right - 1, y + H - 1), QColor(Color(kNavy)), 3);
    }
    void ComboImage() const { DrawComboButton(painter, Edges(right - H, y + 1, right - 1, y + H)); }

    // Stays empty for a text that is no colour.
    void Swatch(int top) const
    {
        if (const QColor color = StringToColor(OptionOrValueText(row)); color.isValid())
            painter.fillRect(Square(top), color);
        DrawFrame(painter, Square(top), kBlack);
    }

    void ChangedDot() const
    {
        if (!row.Changed)
            return;
        QPainterPath path;
        path.addEllipse(Edges(1, y + 1, M - 2, y + H - 2));
        Smoothly([&] { painter.fillPath(path, Qt::red); });
    }

    // As lines, since the ">" of most fonts is too wide for two to fit the margin.
    void Chevrons() const
    {
        painter.setPen(Qt::black);
        for (const double x : {1.5, 5.5})
            Smoothly([&] {
                painter.drawPolyline(QPolygonF({{x, y + 6.5}, {x + 4, y + 9.5}, {x, y + 12.5}}));
            });
    }
};

} // namespace

void TClsValueList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setClipRect(0, 0, ValueRight(), height());
    painter.fillRect(0, 0, M, height(), LeftMarginClr);
    painter.fillRect(FDividerPos, 1, 1, height(), QColor(kSilver));

    const auto at = [&](const TPropValue& row, int y) {
        return RowPainter{painter, row, IsEnabled(row), y, FDividerPos, width(), ValueRight()};
    };
    const TPropValue* selected = GetCurrentItem();
    const std::vector<int> shown = ShownRows();
    for (int position = FScrollOffset / H; position < std::ssize(shown); ++position) {
        const int y = position * H - FScrollOffset;
        if (y > height())
            break;
        TPropValue& row = *FItems.At(shown[position]);
        LimitOptionIndex(row);
        if (row.EditKind == ekCategory)
            at(row, y).ShowCategory(CategoryBeginClr, CategoryEndClr);
        else if (&row != selected)
            at(row, y).ShowData();
    }
    // A selected category is covered by the editor.
    if (selected && selected->EditKind != ekCategory)
        at(*selected, GetYOffsetFromIndex(FItemIndex)).ShowSelectData();
    if (FMarginVisible)
        painter.fillRect(M, 0, 1, height(), QColor(kSilver));
}
