// A download: its checks, the pass with its progress and cancel, and the summary.

#include "core/StepEntry.h"
#include "download/DownloadPass.h"
#include "download/FormDownload.h"
#include "platform/Pause.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui/ClsValueList.h"
#include "ui_FormDownload.h"

#include <QScopeGuard>

namespace {

constexpr int kPauseAfterWriteMs = 100;

} // namespace

void TfrmDownload::btnDownloadClick()
{
    const std::vector<int> nodeIds = TickedIds();
    const TNodeData* source = FileSide() ? (OpenedFile ? &*OpenedFile : nullptr) : ChosenNode();
    if (!FileSide() && source && nodeIds == std::vector<int>{source->NodeId})
        return;
    if (nodeIds.empty())
        return;
    if (FileSide() && !OpenedFile) {
        ShowMessage(this, MessageTexts[msgChooseFile]);
        return;
    }
    if (!source)
        return;
    const DownloadKind kind = ChosenKind();
    if (kind != DownloadKind::Settings && StepReadingAsEmpty(source->Program) >= 0) {
        ShowMessage(this, kReadsAsEmptyMessage);
        return;
    }
    RunPass(*source, kind, nodeIds);
}

std::vector<int> TfrmDownload::TickedIds() const
{
    std::vector<int> nodeIds;
    for (int entry = 0; entry < ui->ckbxDownList->count(); ++entry) {
        const QListWidgetItem* item = ui->ckbxDownList->item(entry);
        if (item->checkState() == Qt::Checked && item->flags().testFlag(Qt::ItemIsEnabled))
            nodeIds.push_back(entry + 1);
    }
    return nodeIds;
}

DownloadKind TfrmDownload::ChosenKind() const
{
    return ui->rbtnAll->isChecked()       ? DownloadKind::All
           : ui->rbtnProgram->isChecked() ? DownloadKind::Program
                                          : DownloadKind::Settings;
}

void TfrmDownload::RunPass(const TNodeData& source, DownloadKind kind, const std::vector<int>& nodeIds)
{
    CancelRequested = false;
    ui->pbDownload->setRange(0, WritesPerNode(kind) * static_cast<int>(nodeIds.size()));
    ui->pbDownload->setValue(0);

    DownloadHooks hooks;
    hooks.Write = [this](int nodeId, const DownloadWrite& write) {
        const auto count = static_cast<std::uint16_t>(write.registers.size());
        return OnWriteRegisters(static_cast<std::uint8_t>(nodeId), fnWriteRegisters, write.address, 0, count,
                                static_cast<std::uint8_t>(2 * count), write.registers.data()) == mrOk;
    };
    hooks.AfterWrite = [this] {
        ui->pbDownload->setValue(ui->pbDownload->value() + 1);
        Pause(kPauseAfterWriteMs);
    };
    hooks.Cancelled = [this] { return CancelRequested; };

    std::vector<int> failedIds;
    {
        EnableControls(false);
        passRunning = true;
        const auto ended = qScopeGuard([this] {
            passRunning = false;
            CancelRequested = false;
            EnableControls(true);
            ui->pbDownload->setValue(0);
        });
        const auto pass = [&] {
            failedIds = RunDownload(*NodeList, source, kind, nodeIds, *ModbusMap, hooks);
        };
        if (OnLongOperation)
            OnLongOperation(pass);
        else
            pass();
    }
    ui->pbDownload->setValue(ui->pbDownload->maximum());
    ShowSummary(failedIds);
    ui->pbDownload->setValue(0);
}

void TfrmDownload::EnableControls(bool enabled)
{
    ui->rbtnDataType->setEnabled(enabled);
    if (FileSide()) {
        SetEnabled({ui->btnOpen, ui->lbFile, ui->sgFilePrgm}, enabled);
        EnableFileProperties(enabled && OpenedFile);
    } else {
        SetEnabled({ui->btnSave, ui->cbxNodeList, ui->sgNodePrgm}, enabled);
        EnableNodeProperties(enabled);
    }
    SetEnabled(
        {ui->ckbxDownList, ui->rbtnAll, ui->rbtnProgram, ui->rbtnProperty, ui->btnDownload, ui->btnClose},
        enabled);
}

void TfrmDownload::ShowSummary(const std::vector<int>& failedIds)
{
    if (failedIds.empty()) {
        ShowMessage(this, MessageTexts[msgCompleted]);
        return;
    }
    QStringList ids;
    for (const int nodeId : failedIds)
        ids.append(QString::number(nodeId));
    ShowMessage(this,
                MessageTexts[msgDownloadFailed] + " -> " + MessageTexts[msgNodePrefix] + ids.join(u','));
}
