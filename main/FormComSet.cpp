#include "main/FormComSet.h"

#include "core/ClsMotionCore.h"
#include "lib/Mbm/FindCOM.h"
#include "platform/NumberText.h"
#include "platform/widgets/Controls.h"
#include "text/MainTexts.h"
#include "ui_FormComSet.h"

TfrmComSet::TfrmComSet(QWidget* owner)
    : QDialog(owner), ui(new Ui::frmComSet), ports(TFindCOM().GetSortedPorts())
{
    ui->setupUi(this);
    ui->cbxPort->addItems(ports);
    // Completion would turn a typed 1152 into 115200.
    ui->cbxBaudrate->setCompleter(nullptr);
    for (const int rate : kBaudRates)
        ui->cbxBaudrate->addItem(QString::number(rate));
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmComSet::~TfrmComSet() = default;

void TfrmComSet::ApplyLanguage(const QStringList& texts)
{
    setWindowTitle(texts.at(txMenuComPort));
    SetCaptions(texts, {{ui->grpSet, txConfigure},
                        {ui->lbType, txTypeLabel},
                        {ui->lbPort, txPortLabel},
                        {ui->lbBaud, txBaudRateLabel},
                        {ui->btnOK, txOk},
                        {ui->btnCancel, txCancel}});
}

void TfrmComSet::Preset(const TComPortConfigure& settings)
{
    ui->cbxType->setCurrentText(settings.PortType);
    SelectPort(settings.PortName);
    const QString rate = QString::number(settings.BaudRate);
    ui->cbxBaudrate->setCurrentIndex(ui->cbxBaudrate->findText(rate));
    ui->cbxBaudrate->setEditText(rate);
}

void TfrmComSet::SelectPort(const QString& portName)
{
    ui->cbxPort->setCurrentIndex(std::max(FindPortLine(ports, portName), 0));
}

TComPortConfigure TfrmComSet::Chosen(const TComPortConfigure& previous) const
{
    const int rate = ParseDecimal(ui->cbxBaudrate->currentText()).value_or(TComPortConfigure().BaudRate);
    return {ui->cbxType->currentText(), PortNameOf(ui->cbxPort->currentText()),
            rate > 0 ? rate : previous.BaudRate};
}
