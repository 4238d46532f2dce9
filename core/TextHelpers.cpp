#include "core/TextHelpers.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

int ReadDigits(const QString& text, int base)
{
    const long long value = std::strtoll(text.toLatin1().constData(), nullptr, base);
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

QString Digits(int value, int base, int leastWidth)
{
    return QString::number(static_cast<std::uint32_t>(value), base).rightJustified(leastWidth, u'0');
}

} // namespace

QString HexToBin(const QString& hex, int width, bool pad)
{
    const QString bin = IntToBin(ReadDigits(hex, 16), width, pad);
    return pad ? bin.right(width) : bin;
}

QString IntToBin(int value, int width, bool pad)
{
    return Digits(value, 2, pad ? width : 0);
}

QString BinToHex(const QString& bin, int width, bool pad)
{
    return Digits(ReadDigits(bin, 2), 16, pad ? width : 0);
}

QString BinToDec(const QString& bin)
{
    return QString::number(ReadDigits(bin, 2));
}

QString IntToHexDigits(int value, int width)
{
    return Digits(value, 16, width).right(width).toUpper();
}

QString DecToHex(const QString& dec, int width)
{
    return IntToHexDigits(ReadDigits(dec, 10), width);
}

QString IntToHex24(int value)
{
    const QString hex = Digits(value, 16, 6).toUpper();
    return hex.size() > 6 ? hex.mid(2) : hex;
}

QString Hex24ToDec(const QString& hex)
{
    int value = ToInteger(QString("0x" + hex));
    if (value > 0x7FFFFF)
        value = ToInteger(QString("0xFF" + (hex.size() > 6 ? hex.mid(2) : hex)));
    return QString::number(value);
}

bool CopyTextToBuffer(QString& buffer, int size, const QString& text)
{
    QString fitting = text.left(std::max(size - 1, 0));
    if (!fitting.isEmpty() && fitting.back().isHighSurrogate())
        fitting.chop(1);
    if (buffer == fitting)
        return false;
    buffer = fitting;
    return true;
}
