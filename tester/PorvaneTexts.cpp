#include "tester/PorvaneTexts.h"

namespace {

// A blank at the end of a text is meant: a number is joined to it there.
constexpr UiText kTexts[] = {
    {ptMenuComPort, "ComPort", "통신 포트"},
    {ptMenuOpen, "Open", "통신 시작"},
    {ptMenuClose, "Close", "통신 종료"},
    {ptMenuOption, "Option", "옵션"},
    {ptMenuLanguage, "Language", "언어"},
    {ptExit, "Exit", "종료"},
    {ptStart, "Start", "시작"},
    {ptStop, "Stop", "정지"},
    {ptStopOnError, "Stop On Error", "에러시 정지"},
    {ptEepromAccess, "EEPROM Access", "EEPROM 액세스"},
    {ptLoopCount, "Loop Count", "루프 카운트"},
    {ptConnect, "Connect", "통신 접속"},
    {ptRunning, "Running", "통신 사용 중"},
    {ptNodeSelect, "Node Select", "노드 선택"},
    {ptCommunicationMessages, "Communication Messages", "통신 메시지"},
    {ptCount, "Count", "카운트"},
    {ptSearch, "Search", "검색"},
    {ptNodeList, "Node List", "노드 리스트"},
    {ptResult, "Result", "결과"},
    {ptNode, "Node", "노드 "},
    {ptCouldNotOpen, "Coule not open ComPort", "통신 포트를 열 수 없습니다."},
    {ptLoopsLeft, "The remainder of the loop count : ", "루프 카운트의 나머지 : "},
    {ptEndOfTest, "End of test", "테스트가 종료되었습니다."},
    {ptErrorCount, "Error Count : ", "에러 카운트 : "},
    {ptFail, "Fail", "실패"},
    {ptOk, "OK", "성공"},
    {ptOpenCaption, "Open", "열기"},
    {ptComPort, "Com Port", "통신 포트"},
    {ptPort, "Port :", "포트 :"},
    {ptBaudrate, "Baudrate :", "속도 :"},
    {ptTimeout, "Timeout", "타임아웃"},
    {ptResponseTimeout, "Response timeout :", "응답 시간 :"},
    {ptPollDelay, "Delay between polls :", "대기 시간 :"},
    {ptButtonOk, "OK", "확인"},
    {ptButtonCancel, "Cancel", "취소"},
};
static_assert(IsInIdOrder(kTexts) && std::size(kTexts) == ptButtonCancel + 1);

} // namespace

TextTable PorvaneTexts()
{
    return kTexts;
}
