#include "ui/ColorText.h"

#include "core/TextHelpers.h"
#include "platform/NumberText.h"

namespace {

struct NamedColor {
    const char* name;
    int bgr;
};

constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

QColor FromBgr(int bgr)
{
    return {bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF};
}

} // namespace

QString ColorToString(const QColor& color)
{
    const int bgr = color.blue() << 16 | color.green() << 8 | color.red();
    for (const NamedColor& named : kNamedColors) {
        if (named.bgr == bgr)
            return named.name;
    }
    return "$" + IntToHexDigits(bgr, 8);
}

QColor StringToColor(const QString& text)
{
    for (const NamedColor& named : kNamedColors) {
        if (text.compare(named.name, Qt::CaseInsensitive) == 0)
            return FromBgr(named.bgr);
    }
    const std::optional<int> number = ParseInteger(text);
    return number ? FromBgr(*number) : QColor();
}
