#pragma once

#include "core/ClsMotionCore.h"
#include "main/FrameIOStatus.h"

#include <QDialog>

namespace Ui {
class frmIOStatus;
}

// The modeless window with every node's inputs and outputs. It belongs to the UI thread.
class TfrmIOStatus : public QDialog {
    Q_OBJECT

public:
    std::function<void()> OnWindowClose;
    CoilWriter OnWriteOutput;

    explicit TfrmIOStatus(QWidget* owner);
    ~TfrmIOStatus() override;

    void AddNodeFrame(int nodeId);
    void ClearNodeFrames();
    void ApplyLanguage(const QStringList& texts);

    // Both do nothing for a node without a frame.
    void UpdateInputs(int nodeId, const TClsMCore::CommonFlags& cn3, const TClsMCore::AxisFlags& x,
                      const TClsMCore::AxisFlags& y);
    void UpdateOutputs(int nodeId, bool xOut0, bool xOut1, bool yOut0, bool yOut1);

private:
    TfrmeIOStatus* FindFrame(int nodeId) const;
    bool ForwardWriteOutput(int nodeId, std::uint16_t coil, std::uint16_t value) const;

    const std::unique_ptr<Ui::frmIOStatus> ui;
    TTList<std::unique_ptr<TfrmeIOStatus>> Frames;
};
