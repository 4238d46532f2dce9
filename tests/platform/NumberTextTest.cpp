#include "platform/NumberText.h"

#include "tests/support/Support.h"

#include <QLocale>

#include <climits>

namespace {

TEST(NumberText, IntegersAreReadStrictly)
{
    const std::pair<QString, int> accepted[] = {
        {"0", 0},    {"  +17", 17}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX}, {"010", 10},
        {"$1f", 31}, {"X10", 16},   {"-0x10", -16},           {"0xFFFFFFFF", -1},
    };
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(ParseInteger(text), value) << text.toStdString();

    for (const QString text : {"", " ", "-", "+-1", "--1", "1 ", "1.0", "1,000", "12a", "0x", "0x-1",
                               "2147483648", "-2147483649", "0x100000000", "１"})
        EXPECT_EQ(ParseInteger(text), std::nullopt) << text.toStdString();

    EXPECT_EQ(ErrorText<ConvertError>([] { ToInteger(u"1.5"); }), "'1.5' is not a valid integer value");
}

TEST(NumberText, FloatsAreFiniteAndUseAPointInEveryLocale)
{
    QLocale::setDefault(QLocale::German);
    const std::pair<QString, double> accepted[] = {{"2.5", 2.5}, {" -.5 ", -0.5}, {"+3.", 3}, {"1e3", 1000}};
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(ParseFloat(text), value) << text.toStdString();

    for (const QString text :
         {"", ".", "2,5", "1.000,5", "nan", "inf", "-inf", "1e999", "1e", "0x10", "+-1", "1 2"})
        EXPECT_EQ(ParseFloat(text), std::nullopt) << text.toStdString();

    EXPECT_EQ(FormatFixed(1234567.5, 1), "1234567.5");
    EXPECT_EQ(ErrorText<ConvertError>([] { ToFloat(u"abc"); }), "'abc' is not a valid floating point value");
    QLocale::setDefault(QLocale::c());
}

TEST(NumberText, HalvesRoundAwayFromZero)
{
    const std::tuple<double, int, QString> fixed[] = {
        {0, 2, "0.00"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {2.675, 2, "2.68"},
        {2.5, 3, "2.500"},
        {99.9996, 3, "100.000"},
        {-0.004, 2, "0.00"},
        {-0.005, 2, "-0.01"},
        {0.0004, 1, "0.0"},
        {1e17, 0, "100000000000000000"},
    };
    for (const auto& [value, decimals, text] : fixed)
        EXPECT_EQ(FormatFixed(value, decimals), text);

    const std::pair<double, QString> shortest[] = {{0.5, ".5"},        {-0.5, "-.5"},   {1000, "1000"},
                                                   {1 / 3.0, ".3333"}, {9.99996, "10"}, {0.00001, ""}};
    for (const auto& [value, text] : shortest)
        EXPECT_EQ(FormatShort(value, 4), text);
}

} // namespace
