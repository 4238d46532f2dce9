// Opening a data file for the file side, and saving the chosen node to one.

#include "download/DataFile.h"
#include "download/FormDownload.h"
#include "download/StepTexts.h"
#include "platform/XmlTree.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui_FormDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

constexpr const char* kExtension = "dat";

} // namespace

QString TfrmDownload::DataFolder() const
{
    return QCoreApplication::applicationDirPath() + "/Data";
}

// A file that cannot be read leaves the one opened before on the file side. A number that cannot be read is
// named in the error box.
void TfrmDownload::btnOpenClick()
{
    QFileDialog dialog(this, {}, DataFolder(), "Data Files (*.dat)");
    dialog.setObjectName("dlgOpen");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString path = dialog.selectedFiles().first();
    try {
        OpenedFile = LoadDataFile(path);
    } catch (const FileRefused&) {
        ShowError(this, MessageTexts[msgNotSupported]);
        return;
    } catch (const XmlError&) {
        ShowError(this, MessageTexts[msgNotSupported]);
        return;
    }
    openedPath = path;
    ShowFileSide();
}

void TfrmDownload::btnSaveClick()
{
    if (!ChosenNode())
        return;
    QFileDialog dialog(this, {}, DataFolder(), "Data File (*.dat)");
    dialog.setObjectName("dlgSave");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kExtension);
    // The question is asked below, for the name that the extension completes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(ui->cbxNodeList->currentText());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    QString path = dialog.selectedFiles().first();
    if (QFileInfo(path).suffix().isEmpty())
        path += QString(".") + kExtension;
    if (QFileInfo::exists(path)) {
        QMessageBox question(QMessageBox::NoIcon, "Caution",
                             '"' + QDir::toNativeSeparators(path) + '"' + MessageTexts[msgOverwrite],
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setTextFormat(Qt::PlainText);
        if (question.exec() != QMessageBox::Yes)
            return;
    }
    // The dialogs handle messages, but nothing else in this window changes the node list.
    const TNodeData* node = ChosenNode();
    try {
        if (node)
            SaveDataFile(path, *node);
    } catch (const Error&) {
        ShowError(this, MessageTexts[msgSaveFailed]);
    }
}
