// The window: its two sides, their grids and property lists, and the list of nodes to download to.

#include "download/FormDownload.h"

#include "download/DownloadPass.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Guarded.h"
#include "text/MainTexts.h"
#include "ui/ClsValueList.h"
#include "ui_FormDownload.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>

namespace {

constexpr int kEntries = kMaxNodes; // one for each node id, from 1

} // namespace

TfrmDownload::TfrmDownload(QWidget* owner) : QDialog(owner), ui(new Ui::frmDownload)
{
    ui->setupUi(this);
    FormCreate();
}

TfrmDownload::~TfrmDownload()
{
    // Before the rows that they show.
    delete FileValueList;
    delete NodeValueList;
}

void TfrmDownload::FormCreate()
{
    FileValueList = new TClsValueList(ui->pnlFileProData);
    FileValueList->setObjectName("FileValueList");
    ui->filePropertyColumn->addWidget(FileValueList);
    SetUpValueList(*FileValueList, FileDeviceData);
    NodeValueList = new TClsValueList(ui->pnlNodeProData);
    NodeValueList->setObjectName("NodeValueList");
    ui->nodePropertyColumn->addWidget(NodeValueList);
    SetUpValueList(*NodeValueList, NodeDeviceData);
    // Tab goes through each side as it is laid out. The lists, which have rows by now, move with their
    // editors.
    QWidget::setTabOrder(ui->sgFilePrgm, FileValueList);
    QWidget::setTabOrder(ui->sgNodePrgm, NodeValueList);

    for (ProgramGrid* grid : {ui->sgFilePrgm, ui->sgNodePrgm}) {
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    WireControls();
    SetDataSource(true);
    EnableFileProperties(false);
}

// Both lists only show: every change is undone.
void TfrmDownload::SetUpValueList(TClsValueList& list, TDeviceData& rows)
{
    rows.LoadFromFile(DeviceFilePath());
    RequireParameterRows(rows);
    list.OnChangeProp = [](TPropValue*, int, TPropChangeType, TPropChangeExchange*) { return pcrReject; };
    list.SetItem(rows.GetPropValues(), true);
}

void TfrmDownload::WireControls()
{
    for (QRadioButton* side : {ui->rbtnFile, ui->rbtnNode})
        OnClick(side, [this] { rbtnDataTypeClick(); });
    Handle(ui->cbxNodeList, &QComboBox::activated, this, [this] { ShowNodeSide(); });
    OnClick(ui->btnOpen, [this] { btnOpenClick(); });
    OnClick(ui->btnSave, [this] { btnSaveClick(); });
    OnClick(ui->btnDownload, [this] { btnDownloadClick(); });
    OnClick(ui->btnCancel, [this] { CancelRequested = true; });
    OnClick(ui->btnClose, [this] { close(); });

    // The entries toggle wherever they are clicked, so the list rather than the box does it.
    Handle(ui->ckbxDownList, &QListWidget::itemClicked, this,
           [this](QListWidgetItem* item) { ToggleTick(ui->ckbxDownList->row(item)); });
    ui->ckbxDownList->installEventFilter(this);
}

bool TfrmDownload::eventFilter(QObject* object, QEvent* event)
{
    const bool space = object == ui->ckbxDownList && event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (space)
        ToggleTick(ui->ckbxDownList->currentRow());
    return space;
}

void TfrmDownload::ApplyLanguage(const QStringList& texts)
{
    setWindowTitle(texts.at(txMenuDownload));
    SetCaptions(texts, {{ui->rbtnDataType, txDataSelect},
                        {ui->rbtnFile, txSourceFile},
                        {ui->rbtnNode, txSourceNode},
                        {ui->btnOpen, txOpen},
                        {ui->btnSave, txSave},
                        {ui->lbDownData, txDownloadData},
                        {ui->rbtnAll, txAllData},
                        {ui->rbtnProgram, txProgram},
                        {ui->rbtnProperty, txProperty},
                        {ui->btnDownload, txDownload},
                        {ui->btnCancel, txDownloadCancel},
                        {ui->btnClose, txDownloadClose}});
    SetCaptions(texts,
                {{ui->pnlFile, txSourceFile},
                 {ui->pnlNode, txSourceNode},
                 {ui->pnlFileProgram, txProgram},
                 {ui->pnlNodeProgram, txProgram},
                 {ui->pnlFileProperty, txProperty},
                 {ui->pnlNodeProperty, txProperty},
                 {ui->pnlDownList, txDownloadList}},
                " ");
    for (ProgramGrid* grid : {ui->sgFilePrgm, ui->sgNodePrgm})
        grid->ApplyLanguage(texts);

    MessageTexts.clear();
    for (const TextId id : {txFilePrefix, txDownloadCompleted, txNodePrefix, txChooseFile, txFileNotFound,
                            txSaveFailed, txFileNotSupported, txDownloadFailed, txOverwriteQuestion})
        MessageTexts.append(texts.at(id));
    ShowFileName();

    ui->ckbxDownList->clear();
    for (int entry = 0; entry < kEntries; ++entry) {
        auto* item = new QListWidgetItem(MessageTexts[msgNodePrefix] + QString::number(entry + 1));
        item->setCheckState(Qt::Unchecked);
        item->setFlags(Qt::NoItemFlags);
        ui->ckbxDownList->addItem(item);
    }
}

void TfrmDownload::InitNodeList()
{
    ui->cbxNodeList->clear();
    for (int entry = 0; entry < kEntries; ++entry)
        ui->ckbxDownList->item(entry)->setFlags(Qt::NoItemFlags);
    for (const auto& node : *NodeList) {
        ui->cbxNodeList->addItem(MessageTexts[msgNodePrefix] + QString::number(node->NodeId), node->NodeId);
        if (QListWidgetItem* entry = ui->ckbxDownList->item(node->NodeId - 1))
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    ui->cbxNodeList->setCurrentIndex(0);
}

void TfrmDownload::reject()
{
    if (passRunning)
        CancelRequested = true;
    else
        QDialog::reject();
}

void TfrmDownload::closeEvent(QCloseEvent* event)
{
    if (passRunning) {
        CancelRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TfrmDownload::FileSide() const
{
    return ui->rbtnFile->isChecked();
}

void TfrmDownload::rbtnDataTypeClick()
{
    SetDataSource(FileSide());
    EnableFileProperties(FileSide() && OpenedFile);
    if (!FileSide())
        ShowNodeSide();
}

void TfrmDownload::SetDataSource(bool fileSide)
{
    SetEnabled({ui->btnOpen, ui->lbFile, ui->sgFilePrgm}, fileSide);
    SetEnabled({ui->btnSave, ui->cbxNodeList, ui->sgNodePrgm}, !fileSide);
    EnableNodeProperties(!fileSide);
}

void TfrmDownload::EnableProperties(TClsValueList& list, TDeviceData& rows, bool enabled)
{
    for (TPropValue& row : *rows.GetPropValues())
        row.Enabled = enabled;
    list.Repaint();
}

void TfrmDownload::EnableFileProperties(bool enabled)
{
    EnableProperties(*FileValueList, FileDeviceData, enabled);
}

void TfrmDownload::EnableNodeProperties(bool enabled)
{
    EnableProperties(*NodeValueList, NodeDeviceData, enabled);
}

const TNodeData* TfrmDownload::ChosenNode() const
{
    const QVariant id = ui->cbxNodeList->currentData();
    for (const auto& node : *NodeList) {
        if (id.isValid() && node->NodeId == id.toInt())
            return node.get();
    }
    return nullptr;
}

void TfrmDownload::ShowNodeSide()
{
    const TNodeData* node = ChosenNode();
    if (!node)
        return;
    ui->sgNodePrgm->ShowProgram(*node);
    ShowSettings(*NodeDeviceData.GetPropValues(), node->AxisX, node->AxisY);
    NodeValueList->Repaint();
}

void TfrmDownload::ShowFileSide()
{
    ui->sgFilePrgm->ShowProgram(*OpenedFile);
    ShowSettings(*FileDeviceData.GetPropValues(), OpenedFile->AxisX, OpenedFile->AxisY);
    EnableFileProperties(true);
    ShowFileName();
}

void TfrmDownload::ShowFileName()
{
    ui->lbFile->setText(MessageTexts.value(msgFilePrefix) + QDir::toNativeSeparators(openedPath));
    ui->lbFile->setToolTip(QDir::toNativeSeparators(openedPath));
}

void TfrmDownload::ToggleTick(int entry)
{
    QListWidgetItem* item = ui->ckbxDownList->item(entry);
    if (item && item->flags().testFlag(Qt::ItemIsEnabled) && ui->ckbxDownList->isEnabled())
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
