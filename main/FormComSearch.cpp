#include "main/FormComSearch.h"

#include "lib/Mbm/FindCOM.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/MessageBoxes.h"
#include "text/MainTexts.h"
#include "ui_FormComSearch.h"

#include <QScopeGuard>

TfrmComSearch::TfrmComSearch(QWidget* owner) : QDialog(owner), ui(new Ui::frmComSearch)
{
    ui->setupUi(this);
    ui->cbxPort->addItems(TFindCOM().GetSortedPorts());
    // A node's id is set with a hexadecimal switch, which counts from 0.
    for (int id = 1; id <= kMaxNodes; ++id)
        ui->cbxNodeId->addItem(QString::asprintf("%d (HEXA S/W- %X)", id, id - 1));
    OnClick(ui->btnSearch, [this] { btnSearchClick(); });
    OnClick(ui->btnClose, [this] { reject(); });
}

TfrmComSearch::~TfrmComSearch() = default;

void TfrmComSearch::ApplyLanguage(const QStringList& texts)
{
    setWindowTitle(texts.at(txComSearch));
    SetCaptions(texts, {{ui->btnSearch, txComSearch},
                        {ui->grbInput, txSearchInput},
                        {ui->lbPort, txPortLabel},
                        {ui->lbNodeId, txNodeIdLabel},
                        {ui->grbOutput, txSearchOutput},
                        {ui->lbPort1, txPortLabel},
                        {ui->lbBaudrate, txBaudRateLabel},
                        {ui->btnClose, txSearchClose}});
}

void TfrmComSearch::reject()
{
    if (ui->btnClose->isEnabled())
        QDialog::reject();
}

void TfrmComSearch::btnSearchClick()
{
    if (ui->cbxPort->currentText().isEmpty())
        return;
    ui->ebxPort->clear();
    ui->ebxBaudrate->clear();
    SetInputsEnabled(false);
    const auto finish = qScopeGuard([this] {
        SetInputsEnabled(true);
        ui->pbProgress->setValue(0);
    });
    OnSearch(PortNameOf(ui->cbxPort->currentText()), ui->cbxNodeId->currentIndex() + 1);
}

void TfrmComSearch::OnSearchProgress(TComSearchState state)
{
    ui->pbProgress->setValue(state.Attempts);
    if (state.Found) {
        ui->pbProgress->setValue(ui->pbProgress->maximum());
        ui->ebxPort->setText(ui->cbxPort->currentText());
        ui->ebxPort->setCursorPosition(0);
        ui->ebxBaudrate->setText(QString::number(state.BaudRate));
    } else if (state.Attempts == ui->pbProgress->maximum()) {
        SetInputsEnabled(true);
        ui->pbProgress->setValue(0);
        ShowMessage(this, "Could not found ZRK-4TQK/4TQW series");
    }
}

void TfrmComSearch::SetInputsEnabled(bool enabled)
{
    SetEnabled({ui->btnSearch, ui->cbxPort, ui->cbxNodeId, ui->btnClose}, enabled);
}
