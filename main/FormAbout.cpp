#include "main/FormAbout.h"

#include "text/MainTexts.h"
#include "ui_FormAbout.h"

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner), ui(new Ui::AboutBox)
{
    ui->setupUi(this);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::ApplyLanguage(const QStringList& texts)
{
    setWindowTitle(texts.at(txMenuAbout));
    ui->lbProName->setText(texts.at(txProductNameLabel) + " Quillanberry");
    // The build defines both versions.
    ui->lbVersion->setText(texts.at(txVersionLabel) + " " FILE_VERSION " (" PRODUCT_VERSION ")");
    ui->lbCopyright->setText(texts.at(txCopyrightLabel) + " Velmarin");
    ui->btnClose->setText(texts.at(txAboutClose));
}
