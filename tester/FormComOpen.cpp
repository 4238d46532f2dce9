#include "tester/FormComOpen.h"

#include "lib/Mbm/FindCOM.h"
#include "platform/NumberText.h"
#include "platform/widgets/Controls.h"
#include "tester/PorvaneTexts.h"
#include "ui_FormComOpen.h"

TfrmComOpen::TfrmComOpen(QWidget* owner) : QDialog(owner), ui(new Ui::frmComOpen)
{
    ui->setupUi(this);
    ui->cbxPort->addItems(FillPortList());
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmComOpen::~TfrmComOpen() = default;

QStringList TfrmComOpen::FillPortList()
{
    return TFindCOM().GetSortedPorts();
}

void TfrmComOpen::SetConfigure(const QString& port, int baud, int resTimeout, int pollTimeout)
{
    int portIndex = 0;
    for (int item = 0; item < ui->cbxPort->count(); ++item) {
        if (PortNameOf(ui->cbxPort->itemText(item)).compare(port, Qt::CaseInsensitive) == 0) {
            portIndex = item;
            break;
        }
    }
    ui->cbxPort->setCurrentIndex(ui->cbxPort->count() > 0 ? portIndex : -1);
    ui->cbxBaudrate->setCurrentIndex(std::max(ui->cbxBaudrate->findText(QString::number(baud)), 0));
    ui->spnResTimeout->setValue(resTimeout);
    ui->spnPollTimeout->setValue(pollTimeout);
}

void TfrmComOpen::ApplyLanguage(const QStringList& texts)
{
    setWindowTitle(texts.at(ptOpenCaption));
    SetCaptions(texts, {{ui->gbxComPort, ptComPort},
                        {ui->lbPort, ptPort},
                        {ui->lbBaudrate, ptBaudrate},
                        {ui->gbxTimeout, ptTimeout},
                        {ui->lbResTimeout, ptResponseTimeout},
                        {ui->lbPollTimeout, ptPollDelay},
                        {ui->btnOK, ptButtonOk},
                        {ui->btnCancel, ptButtonCancel}});
    // The two groups' fields line up.
    const QList<QLabel*> labels = {ui->lbPort, ui->lbBaudrate, ui->lbResTimeout, ui->lbPollTimeout};
    int widest = 0;
    for (QLabel* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(widest);
}

TComPortConfigure TfrmComOpen::GetConfigure() const
{
    return {PortNameOf(ui->cbxPort->currentText()),
            ParseDecimal(ui->cbxBaudrate->currentText()).value_or(TComPortConfigure().Baudrate),
            ui->spnResTimeout->value(), ui->spnPollTimeout->value()};
}
