// The program page's grid and step editor.

#include "main/FormMain.h"

#include "ui_FormMain.h"

QList<QWidget*> TfrmMain::EditorFields() const
{
    return {ui->cbxCmdXaxis,   ui->ebxData1Xaxis, ui->ebxData2Xaxis, ui->cbxData3Xaxis, ui->cbxData4Xaxis,
            ui->cbxData5Xaxis, ui->cbxData6Xaxis, ui->cbxCmdYaxis,   ui->ebxData1Yaxis, ui->ebxData2Yaxis,
            ui->cbxData3Yaxis, ui->cbxData4Yaxis, ui->cbxData5Yaxis};
}

void TfrmMain::InitProgramGrid()
{
    ui->sgPrgmEdit->ClearSteps();
}
