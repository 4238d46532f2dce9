#pragma once

#include "core/ClsMotionCore.h"

#include <QDialog>

#include <memory>
#include <optional>

class TClsValueList;
enum class DownloadKind;
namespace Ui {
class frmDownload;
}

// File > Download: saves a node to a data file, opens one, and writes the file's or a node's settings and
// program to the ticked nodes. One side, the file's or the node's, is the source at a time.
class TfrmDownload : public QDialog {
    Q_OBJECT

public:
    using WriteRegisters = std::function<TModbusResult(
        std::uint8_t slave, int function, std::uint16_t address, std::uint16_t value,
        std::uint16_t registerCount, std::uint8_t byteCount, const std::uint16_t* values)>;

    // Raises an Error when the device file cannot be loaded.
    explicit TfrmDownload(QWidget* owner);
    ~TfrmDownload() override;

    // The owner sets these before ApplyLanguage, and keeps them while the window lives.
    TClsModbusMap* ModbusMap = nullptr;
    TClsMCore::NodeList* NodeList = nullptr;
    WriteRegisters OnWriteRegisters;
    // Runs a download pass; meanwhile nothing else may use the port. Without it the pass runs as it is.
    std::function<void(const std::function<void()>& pass)> OnLongOperation;

    void ApplyLanguage(const QStringList& texts);
    // Offers the nodes of NodeList, the first of them as the source.
    void InitNodeList();

protected:
    // During a pass, Escape and the close box cancel it, and the window stays until it ends.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    enum MessageIndex {
        msgFilePrefix,
        msgCompleted,
        msgNodePrefix,
        msgChooseFile,
        msgFileNotFound,
        msgSaveFailed,
        msgNotSupported,
        msgDownloadFailed,
        msgOverwrite,
    };

    // FormDownload.cpp
    void FormCreate();
    void SetUpValueList(TClsValueList& list, TDeviceData& rows);
    void WireControls();
    bool FileSide() const;
    void rbtnDataTypeClick();
    void SetDataSource(bool fileSide);
    static void EnableProperties(TClsValueList& list, TDeviceData& rows, bool enabled);
    void EnableFileProperties(bool enabled);
    void EnableNodeProperties(bool enabled);
    // Null when the combo names no node of the list.
    const TNodeData* ChosenNode() const;
    void ShowNodeSide();
    void ShowFileSide();
    void ShowFileName();
    void ToggleTick(int entry);

    // FormDownloadFile.cpp
    QString DataFolder() const;
    void btnOpenClick();
    void btnSaveClick();

    // FormDownloadPass.cpp
    void btnDownloadClick();
    std::vector<int> TickedIds() const;
    DownloadKind ChosenKind() const;
    void RunPass(const TNodeData& source, DownloadKind kind, const std::vector<int>& nodeIds);
    void EnableControls(bool enabled);
    void ShowSummary(const std::vector<int>& failedIds);

    const std::unique_ptr<Ui::frmDownload> ui;
    TClsValueList* FileValueList = nullptr;
    TClsValueList* NodeValueList = nullptr;
    TDeviceData FileDeviceData;
    TDeviceData NodeDeviceData;
    QStringList MessageTexts;

    std::optional<TNodeData> OpenedFile; // settings and program of the file that was opened last
    QString openedPath;
    bool passRunning = false;
    bool CancelRequested = false;
};
