#pragma once

// Conversions between integers and digit texts. Except for Hex24ToDec they never fail: they read digits up
// to the first character that is none, count a text without digits as 0, and stop at the ends of the signed
// 32-bit range. Negative values are written as their 32-bit two's complement.

#include <QString>

// With pad, exactly width digits: the last ones.
QString HexToBin(const QString& hex, int width, bool pad);
// With pad, at least width digits.
QString IntToBin(int value, int width, bool pad);
// Lower case; with pad, at least width digits.
QString BinToHex(const QString& bin, int width, bool pad);
QString BinToDec(const QString& bin);

// Upper case, exactly width digits: the last ones.
QString IntToHexDigits(int value, int width);
QString DecToHex(const QString& dec, int width);

// Six upper-case digits for a value from -8388608 to 16777215.
QString IntToHex24(int value);
// Reads a 24-bit two's complement. Raises ConvertError for a text that is not hexadecimal.
QString Hex24ToDec(const QString& hex);

// Stores as much of the text as a buffer of that size holds, which is size - 1 characters. Returns whether
// the buffer changed.
bool CopyTextToBuffer(QString& buffer, int size, const QString& text);
