#include "core/TextHelpers.h"

#include "platform/NumberText.h"
#include "tests/support/Support.h"

namespace {

TEST(TextHelpers, ConvertBetweenBases)
{
    // clang-format off
    const std::pair<QString, QString> cases[] = {
        {HexToBin("0A", 8, true), "00001010"},
        {HexToBin("1F", 4, true), "1111"},
        {HexToBin(" 0xFFg", 4, false), "11111111"},
        {HexToBin("", 4, true), "0000"},
        {HexToBin("FFFFFFFF", 0, false), QString(31, u'1')},
        {BinToHex("1010", 4, true), "000a"},
        {BinToHex("111111111", 2, true), "1ff"},
        {BinToDec("-1011"), "-11"},
        {BinToDec(""), "0"},
        {IntToHex24(-1), "FFFFFF"},
        {IntToHex24(291), "000123"},
        {DecToHex("256", 2), "00"},
        {DecToHex("-1", 2), "FF"},
        {IntToHexDigits(-2, 4), "FFFE"},
        {IntToBin(1, 2, true), "01"},
        {IntToBin(5, 2, true), "101"},
        {Hex24ToDec("7FFFFF"), "8388607"},
        {Hex24ToDec("800000"), "-8388608"},
        {Hex24ToDec("00FFFFFF"), "-1"},
        {Hex24ToDec("FFFFFFFF"), "-1"},
        {Hex24ToDec("01000000"), "-16777216"},
    };
    // clang-format on
    for (const auto& each : cases)
        EXPECT_EQ(each.first, each.second) << "case " << &each - cases;
    EXPECT_THROW(Hex24ToDec("12G4"), ConvertError);
}

TEST(TextHelpers, CopyTextToBufferCutsAndReportsAChange)
{
    QString buffer = "abc";
    EXPECT_FALSE(CopyTextToBuffer(buffer, 4, "abc"));
    EXPECT_TRUE(CopyTextToBuffer(buffer, 4, "ab"));
    EXPECT_EQ(buffer, "ab");
    EXPECT_TRUE(CopyTextToBuffer(buffer, 4, "wxyz"));
    EXPECT_EQ(buffer, "wxy");
}

} // namespace
