#include "main/FormIOStatus.h"

#include "platform/widgets/Guarded.h"
#include "text/MainTexts.h"
#include "ui_FormIOStatus.h"

#include <QScrollBar>

TfrmIOStatus::TfrmIOStatus(QWidget* owner) : QDialog(owner), ui(new Ui::frmIOStatus)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (QLineEdit* legend : {ui->ebxActivate, ui->ebxDeactivate})
        legend->setStyleSheet("background: " + TfrmeIOStatus::SignalColour(legend == ui->ebxActivate).name());
    Handle(this, &QDialog::finished, this, [this] {
        if (OnWindowClose)
            OnWindowClose();
    });
}

TfrmIOStatus::~TfrmIOStatus() = default;

void TfrmIOStatus::AddNodeFrame(int nodeId)
{
    auto frame = std::make_unique<TfrmeIOStatus>(nodeId, ui->pnlFrames);
    frame->setObjectName("frameIOStatus" + QString::number(Frames.Count() + 1));
    frame->OnToggleOutput = std::bind_front(&TfrmIOStatus::ForwardWriteOutput, this);
    ui->frames->insertWidget(Frames.Count(), frame.get(), 0, Qt::AlignHCenter);
    Frames.Add(std::move(frame));
}

void TfrmIOStatus::ClearNodeFrames()
{
    Frames.Clear();
}

void TfrmIOStatus::ApplyLanguage(const QStringList& texts)
{
    setWindowTitle(texts.at(txIoStatus));
    ui->lbActivate->setText(texts.at(txActivate));
    ui->lbDeactivate->setText(texts.at(txDeactivate));
    const int margin = ui->sbxIOs->verticalScrollBar()->sizeHint().width() + 2 * ui->sbxIOs->frameWidth();
    for (const auto& frame : Frames) {
        frame->ApplyLanguage(texts);
        ui->sbxIOs->setMinimumSize(frame->sizeHint() + QSize(margin, margin));
    }
}

void TfrmIOStatus::UpdateInputs(int nodeId, const TClsMCore::CommonFlags& cn3, const TClsMCore::AxisFlags& x,
                                const TClsMCore::AxisFlags& y)
{
    if (TfrmeIOStatus* frame = FindFrame(nodeId)) {
        frame->SetActive(TfrmeIOStatus::rowCommon, 0, cn3);
        frame->SetActive(TfrmeIOStatus::rowX, 0, x);
        frame->SetActive(TfrmeIOStatus::rowY, 0, y);
    }
}

void TfrmIOStatus::UpdateOutputs(int nodeId, bool xOut0, bool xOut1, bool yOut0, bool yOut1)
{
    if (TfrmeIOStatus* frame = FindFrame(nodeId)) {
        frame->SetActive(TfrmeIOStatus::rowX, TfrmeIOStatus::kFirstOutput, std::array{xOut0, xOut1});
        frame->SetActive(TfrmeIOStatus::rowY, TfrmeIOStatus::kFirstOutput, std::array{yOut0, yOut1});
    }
}

TfrmeIOStatus* TfrmIOStatus::FindFrame(int nodeId) const
{
    const auto found =
        std::ranges::find_if(Frames, [&](const auto& frame) { return frame->NodeId == nodeId; });
    return found == Frames.end() ? nullptr : found->get();
}

bool TfrmIOStatus::ForwardWriteOutput(int nodeId, std::uint16_t coil, std::uint16_t value) const
{
    return OnWriteOutput && OnWriteOutput(nodeId, coil, value);
}
