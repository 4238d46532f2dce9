#include "platform/widgets/Look.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>

namespace {

struct LabelLook {
    const char* property;
    QRgb ground;
    QRgb text;
    bool bold;
    int margin;
};
constexpr LabelLook kLabelLooks[] = {
    {"title", 0x24456E, 0xFFFFFF, true, 2},
    {"heading", 0xD3DFEE, 0x16304F, true, 1},
    {"fieldCaption", 0xFFFFFF, 0x000000, false, 0},
};

// A style rather than a style sheet, which would override the palettes that controls set for themselves.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    using QProxyStyle::polish;
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        auto* label = qobject_cast<QLabel*>(widget);
        for (const LabelLook& look : kLabelLooks) {
            if (label && label->property(look.property).toBool())
                Apply(look, *label);
        }
    }

private:
    static void Apply(const LabelLook& look, QLabel& label)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, look.ground);
        palette.setColor(QPalette::WindowText, look.text);
        label.setPalette(palette);
        label.setBackgroundRole(QPalette::Window);
        label.setAutoFillBackground(true);
        label.setMargin(look.margin);
        QFont font;
        font.setBold(look.bold);
        label.setFont(font);
    }
};

} // namespace

void ApplyLook()
{
    QApplication::setStyle(new Style);
    // Signal colours and greyed controls are chosen for a light ground, whatever the desktop's theme.
    QPalette palette(QColor(239, 239, 239));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Highlight, QColor(0, 110, 205));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);

    // The usual stand-in is much wider, too wide for the captions of the property list.
    QFont::insertSubstitution("Tahoma", "DejaVu Sans Condensed");
    QFont font("Tahoma", 8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}
