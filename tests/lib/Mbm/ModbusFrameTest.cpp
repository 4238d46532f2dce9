#include "lib/Mbm/ModbusFrame.h"

#include "lib/Mbm/Crc.h"
#include "tests/support/Support.h"

namespace {

TEST(Checksums, MatchThePublishedValues)
{
    EXPECT_EQ(Crc16("123456789"), 0x4B37);
    EXPECT_EQ(Crc16({}), 0xFFFF);
    QByteArray frame = Hex("80 86 00 00 0B 01");
    EXPECT_EQ(AppendCrc16(frame), 8);
    EXPECT_EQ(frame, Hex("80 86 00 00 0B 01 50 F5"));
    EXPECT_EQ(Lrc(Hex("F7 03 13 89 00 0A")), 0x60);
}

TEST(ModbusFrame, ExpectedLengthFollowsFunctionAndQuantity)
{
    const std::pair<const char*, int> cases[] = {
        {"01 01 0002 0008 0000", 6},   {"01 02 0000 001C 0000", 9}, {"01 01 0000 0109 0000", 39},
        {"01 03 0032 0032 0000", 105}, {"01 04 0064 0000 0000", 5}, {"01 05 000B FF00 0000", 8},
        {"01 06 0000 0C01 0000", 8},   {"01 10 0001 0002 0400", 8}, {"01 07 0000 0001 0000", -1},
        {"80 86 0000 0501 0000", -1},
    };
    for (const auto& [request, length] : cases)
        EXPECT_EQ(ExpectedReplyLength(Hex(request)), length) << request;
}

TEST(ModbusFrame, ALaterFailureOverridesAnEarlierOne)
{
    const QByteArray request = Hex("01 04 03 F1 00 01 60 7D");
    const std::tuple<const char*, TModbusResult, std::string> cases[] = {
        {"01 04 02 00 00 B9 30", mrOk, ""},
        {"02 03 02 00 00 FC 44", mrFunctionError, " -> ID Error -> Function Error"},
        {"02 04 02 00 00 B9 30", mrCrcError, " -> ID Error -> CRC Error"},
        {"01 04 02 00 00 30 B9", mrCrcError, " -> CRC Error"},
    };
    for (const auto& [reply, result, remarks] : cases) {
        const ReplyVerdict verdict = CheckReply(request, Hex(reply));
        EXPECT_EQ(verdict.result, result) << reply;
        EXPECT_EQ(verdict.remarks.toStdString(), remarks);
    }
}

} // namespace
