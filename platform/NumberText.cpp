#include "platform/NumberText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool RemovePrefix(QStringView& text, QStringView prefix)
{
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    text = text.mid(prefix.size());
    return true;
}

// Takes off a leading sign; true when it was a minus.
bool RemoveSign(QStringView& text)
{
    return !RemovePrefix(text, u"+") && RemovePrefix(text, u"-");
}

template <typename Number, typename Format>
std::optional<Number> ParseWhole(QStringView text, Format format)
{
    const QByteArray bytes = text.toLatin1();
    const char* end = bytes.constData() + bytes.size();
    Number value{};
    const auto [stop, error] = std::from_chars(bytes.constData(), end, value, format);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void Increment(QString& digits)
{
    qsizetype i = digits.size() - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
}

// The digits of magnitude x 10^decimals, rounded to a whole number; none for zero. Rounding starts from the
// 15 decimal digits that a double is good for, so that 2.675 counts as the half that the user typed, though
// its binary form lies just below.
QString ScaledDigits(double magnitude, int decimals)
{
    const QString scientific = QString::number(magnitude, 'e', std::numeric_limits<double>::digits10 - 1);
    const int kept = scientific.section(u'e', 1).toInt() + 1 + decimals;
    if (magnitude == 0 || kept < 0)
        return {};
    const QString significant = scientific.section(u'e', 0, 0).remove(u'.').leftJustified(kept + 1, u'0');
    QString digits = significant.left(kept);
    if (significant[kept] >= u'5')
        Increment(digits);
    return digits;
}

} // namespace

std::optional<int> ParseInteger(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.mid(1);
    const bool negative = RemoveSign(text);
    const bool hex = RemovePrefix(text, u"$") || RemovePrefix(text, u"x") || RemovePrefix(text, u"0x");
    const auto magnitude = ParseWhole<std::uint32_t>(text, hex ? 16 : 10);
    const std::uint32_t largestDecimal = negative ? 0x80000000U : 0x7FFFFFFFU;
    if (!magnitude || (!hex && *magnitude > largestDecimal))
        return std::nullopt;
    return static_cast<int>(negative ? 0U - *magnitude : *magnitude);
}

std::optional<int> ParseDecimal(QStringView text)
{
    const bool hexadecimal = text.contains(u'$') || text.contains(u'x', Qt::CaseInsensitive);
    return hexadecimal ? std::nullopt : ParseInteger(text.trimmed());
}

std::optional<double> ParseFloat(QStringView text)
{
    text = text.trimmed();
    const bool negative = RemoveSign(text);
    const auto magnitude = ParseWhole<double>(text, std::chars_format::general);
    if (!magnitude || !std::isfinite(*magnitude) || text.startsWith(u'-'))
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

int ToInteger(QStringView text)
{
    if (const auto value = ParseInteger(text))
        return *value;
    throw ConvertError(QString("'%1' is not a valid integer value").arg(text));
}

double ToFloat(QStringView text)
{
    if (const auto value = ParseFloat(text))
        return *value;
    throw ConvertError(QString("'%1' is not a valid floating point value").arg(text));
}

QString FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const QString digits = ScaledDigits(std::abs(value), decimals);
    QString text = digits.rightJustified(decimals + 1, u'0');
    if (decimals > 0)
        text.insert(text.size() - decimals, u'.');
    if (value < 0 && !digits.isEmpty())
        text.prepend(u'-');
    return text;
}

QString FormatShort(double value, int maxDecimals)
{
    QString text = FormatFixed(value, maxDecimals);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
    if (text[firstDigit] == u'0')
        text.remove(firstDigit, 1);
    return text;
}

QString FormatGeneral(double value)
{
    const double rounded = QString::number(value, 'g', std::numeric_limits<double>::digits10).toDouble();
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}
