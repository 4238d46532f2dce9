// The main window's captions, hints and grid titles in the current language.

#include "main/FormMain.h"

#include "main/FormIOStatus.h"
#include "platform/widgets/Controls.h"
#include "ui_FormMain.h"

void TfrmMain::ApplyLanguage()
{
    SetWindowCaptions();
    for (AxisPanel* panel : axisPanels)
        SetAxisCaptions(*panel);
    SetGridTitles();
    SetHints();
    IOStatus->ApplyLanguage(Language->TextList);
    MCore->LoadMessages(Language->TextList);
    for (int row = 0; row < ui->lbxNodelist->count(); ++row)
        ui->lbxNodelist->item(row)->setText(Text(txNodePrefix) + QString::number(Nodes->At(row)->NodeId));
    RetranslateMessages();
}

void TfrmMain::SetWindowCaptions()
{
    const Ui::frmMain& f = *ui;
    // clang-format off
    SetCaptions(Language->TextList, {
        {f.menuFile, txMenuFile}, {f.menuFileDownload, txMenuDownload}, {f.menuFileExit, txMenuExit},
        {f.menuCom, txMenuComPort}, {f.menuComSet, txMenuConfigure}, {f.menuComSearch, txMenuSearch},
        {f.menuPorvane, txMenuTest},
        {f.menuOpt, txMenuOption}, {f.menuOptLan, txMenuLanguage}, {f.menuOptCal, txMenuCalculator},
        {f.menuHlp, txMenuHelp}, {f.menuHlpAbt, txMenuAbout},

        {f.btnOpen, f.btnOpen->isChecked() ? txComClose : txComOpen}, {f.btnSearch, txSearchNodes},
        {f.rbxControlType, txControlType}, {f.rbtnUnicast, txUnicast}, {f.rbtnBroadcast, txBroadcast},
        {f.btnIoStatus, txIoStatus}, {f.gbxRange, txRangeOfValue},
        {f.lbXRun, txXRun}, {f.lbYRun, txYRun}, {f.lbXError, txXError}, {f.lbYError, txYError},

        {f.lbSelAxis1, txSelectAxis}, {f.ckHomXaxis, txXAxis}, {f.ckHomYaxis, txYAxis},
        {f.btnHomRun, txRun}, {f.btnHomStop, txStop}, {f.btnReset1, txReset},

        {f.lbSelAxis2, txSelectAxis}, {f.ckbxPrgmXaxis, txXAxis}, {f.ckbxPrgmYaxis, txYAxis},
        {f.lbReg, txStepNo}, {f.btnReset2, txReset},
        {f.btnPrgmRun, txProgramRun}, {f.btnPrgmStep, txStep},
        {f.btnPrgmPause, txProgramPause}, {f.btnPrgmStop, txProgramStop},
        {f.lbPrgmReg, txStepNo}, {f.btnPrgmIns, txInsert}, {f.btnPrgmDel, txDelete},
        {f.btnPrgmRst, txProgramReset}, {f.btnPrgmEnt, txEnter},

        {f.lbXaxis_Bro, txXAxis}, {f.lbYaxis_Bro, txYAxis},
        {f.lbSelAxis_Bro, txSelectAxis}, {f.ckHomXaxis_Bro, txXAxis}, {f.ckHomYaxis_Bro, txYAxis},
        {f.btnHomeRun_Bro, txRun}, {f.btnHomeStop_Bro, txStop},
        {f.lbSelAxis2_Bro, txSelectAxis}, {f.ckbxPrgmXaxis_Bro, txXAxis}, {f.ckbxPrgmYaxis_Bro, txYAxis},
        {f.lbReg_Bro, txStepNo}, {f.btnPrgmRun_Bro, txRun}, {f.btnPrgmStep_Bro, txStep},
        {f.btnPrgmPause_Bro, txProgramPause}, {f.btnPrgmStop_Bro, txProgramStop},
        {f.lbStop_Bro, txEmergencyStop}, {f.btnStop_Bro, txEmergencyStop}, {f.btnReset_Bro, txReset},
        {f.memo_Bro, txBroadcastCaution},
    });
    SetCaptions(Language->TextList, {
        {f.lbConnect, txConnect}, {f.lbNodeList, txNodeList},
        {f.pnlNodeInf, txNodeInformation}, {f.lbNodeStatus, txNodeStatus}, {f.pnlOperation, txOperation},
        {f.lbHomeSearch, txHomeSearch}, {f.lbReset1, txReset}, {f.lbGeneral, txControl},
        {f.lbControl, txControl}, {f.lbEdit, txEdit}, {f.lbReset2, txReset},
        {f.lbJog_Bro, txJog}, {f.lbHome_Bro, txHomeSearch}, {f.lbProgram_Bro, txProgram},
        {f.lbReset_Bro, txReset},
        {f.pnlProperty, txProperty}, {f.pnlMessage, txMessage},
    }, " ");
    // clang-format on
    for (const auto& [page, id] :
         {std::pair(f.tsJog, txManual), {f.tsPrgm, txProgram}, {f.tsBroadcast, txBroadcastPage}})
        f.pctrlOperation->setTabText(f.pctrlOperation->indexOf(page), Text(id));
}

void TfrmMain::SetAxisCaptions(const AxisPanel& p)
{
    // clang-format off
    SetCaptions(Language->TextList, {
        {p.pnl, p.axis == 'X' ? txXAxis : txYAxis}, {p.rgrpModSel, txModeSelect},
        {p.rbtnJog, txJog}, {p.rbtnContinuous, txContinuous}, {p.rbtnPreset, txPreset},
        {p.lbPos, txPosition}, {p.lbOut, txOutput}, {p.lbPosSts, txStatus}, {p.btnClr, txClear},
        {p.lbSpd, txSpeed}, {p.lbSel, txSelect}, {p.lbSpdSts, txStatus},
        {p.lbSpd5Value, txSpeed5Value}, {p.lbSpd5Rate, txSpeed5Rate},
    });
    // clang-format on
}

// Also after a change of a mode or of the control type, whose hints tell what is chosen.
void TfrmMain::SetHints()
{
    const auto hint = [this](TextId id, const QList<QWidget*>& controls) {
        for (QWidget* control : controls)
            control->setToolTip(Text(id));
    };
    const Ui::frmMain& f = *ui;
    hint(txHintOpen, {f.btnOpen});
    hint(txHintSearch, {f.btnSearch});
    hint(txHintNodeList, {f.lbxNodelist});
    hint(ControlType == ctUnicast ? txHintUnicast : txHintBroadcast, {f.rbxControlType});
    hint(txHintIoStatus, {f.btnIoStatus});
    hint(txHintHomeRun, {f.btnHomRun});
    hint(txHintHomeStop, {f.btnHomStop});
    hint(txHintReset, {f.btnReset1, f.btnReset2, f.btnReset_Bro});
    hint(txHintCcw, {f.btnCCWXaxis_Bro, f.btnCCWYaxis_Bro});
    hint(txHintCw, {f.btnCWXaxis_Bro, f.btnCWYaxis_Bro});
    hint(txHintProgramRun, {f.btnPrgmRun, f.btnPrgmRun_Bro});
    hint(txHintProgramStep, {f.btnPrgmStep});
    hint(txHintProgramPause, {f.btnPrgmPause});
    hint(txHintProgramStop, {f.btnPrgmStop});
    hint(txHintInsert, {f.btnPrgmIns});
    hint(txHintDelete, {f.btnPrgmDel});
    hint(txHintProgramReset, {f.btnPrgmRst});
    hint(txHintEnter, {f.btnPrgmEnt});
    for (AxisPanel* panel : axisPanels) {
        hint(static_cast<TextId>(txHintJog + panel->Mode()), {panel->rgrpModSel});
        hint(txHintCcw, {panel->btnCcw});
        hint(txHintStop, {panel->btnStop});
        hint(txHintCw, {panel->btnCw});
        hint(txHintClear, {panel->btnClr});
        hint(txHintSpeed, {panel->cbxSpdSel});
    }
}

// When the pointer comes, since it follows the node and its pulse scale.
void TfrmMain::SetOutputHint(AxisPanel& panel)
{
    QString hint;
    if (const TNodeData* node = FindSelectedNode()) {
        const PulseScale scale = node->Axis(panel.axis).Scale();
        hint = Text(txRangeOfValue) + scale.ToText(1) + " ~ " + scale.ToText(-kPositionRange.lowest);
    }
    panel.lbeOut->setToolTip(hint);
}

void TfrmMain::SetGridTitles()
{
    const auto title = [](QTableWidget* grid, int row, int column, const QString& text) {
        Cell(*grid, row, column).setText(text);
        MakeFixed(Cell(*grid, row, column));
    };
    ui->sgPrgmEdit->ApplyLanguage(Language->TextList);

    const QString information[] = {"ID", Text(txModel), Text(txFirmwareVersion), Text(txPulseType)};
    const QString status[] = {"", Text(txPosition), Text(txSpeed), Text(txStep)};
    for (int row = 0; row < std::ssize(status); ++row) {
        title(ui->sgInformation, row, 0, information[row]);
        title(ui->sgStatus, row, 0, status[row]);
    }
    for (const auto& [column, id] : {std::pair(1, txXAxis), {2, txYAxis}}) {
        title(ui->sgStatus, 0, column, Text(id));
        Cell(*ui->sgStatus, 0, column).setTextAlignment(Qt::AlignCenter);
    }
}
