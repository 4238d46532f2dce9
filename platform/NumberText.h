#pragma once

// Numbers as text. The decimal separator is "." and digits are never grouped, whatever the locale, so that
// files move between PCs.

#include "platform/Error.h"

#include <QString>
#include <QStringView>

#include <optional>

class ConvertError : public Error {
public:
    using Error::Error;
};

// Optional leading blanks, an optional sign, then decimal digits within the signed 32-bit range, or a 32-bit
// pattern in hexadecimal digits after "$", "x" or "0x". Nothing may follow.
std::optional<int> ParseInteger(QStringView text);

// For what the user types: decimal digits only, with an optional sign and blanks around them.
std::optional<int> ParseDecimal(QStringView text);

// A finite decimal number with an optional sign, fraction and exponent; blanks around it are allowed.
std::optional<double> ParseFloat(QStringView text);

// The same, raising ConvertError for a text that is no number.
int ToInteger(QStringView text);
double ToFloat(QStringView text);

// Exactly that many decimals, halves rounded away from zero. A value that rounds to zero has no sign.
QString FormatFixed(double value, int decimals);

// At most that many decimals, with no leading or trailing zeros: one half is ".5" and zero is empty.
QString FormatShort(double value, int maxDecimals);

// At most 15 significant digits, with no trailing zeros and no exponent: "0", "0.00002", "1414.2135623731".
QString FormatGeneral(double value);
