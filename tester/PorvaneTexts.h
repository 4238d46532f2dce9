#pragma once

#include "text/ClsLanguage.h"

// The texts of Porvane.
enum PorvaneTextId {
    ptMenuComPort = 0,
    ptMenuOpen,
    ptMenuClose,
    ptMenuOption,
    ptMenuLanguage,
    ptExit,
    ptStart,
    ptStop,
    ptStopOnError,
    ptEepromAccess,
    ptLoopCount,
    ptConnect,
    ptRunning,
    ptNodeSelect,
    ptCommunicationMessages,
    ptCount,
    ptSearch,
    ptNodeList,
    ptResult,
    ptNode,
    ptCouldNotOpen,
    ptLoopsLeft,
    ptEndOfTest,
    ptErrorCount,
    ptFail,
    ptOk,
    ptOpenCaption,
    ptComPort,
    ptPort,
    ptBaudrate,
    ptTimeout,
    ptResponseTimeout,
    ptPollDelay,
    ptButtonOk,
    ptButtonCancel,
};

TextTable PorvaneTexts();
