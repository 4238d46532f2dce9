#include "main/AxisPanel.h"

#include "core/ClsMotionCore.h"
#include "platform/widgets/Controls.h"

namespace {

// Up lands on a multiple of the rate. Down adds the remainder rather than dropping it: 23 by 10 gives 16.
int StepSpeed(int value, int rate, bool up)
{
    const int next = up ? value + rate : value - rate;
    return up ? next - next % rate : next + next % rate;
}

} // namespace

AxisPanel::AxisPanel(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    spnSpd->OnStep = [this](int value, bool up) {
        return StepSpeed(value, cbxSpd5->currentText().toInt(), up);
    };
    // No button may shift under the pointer when these appear.
    for (QLabel* label : {lbSpd5Value, lbSpd5Rate}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    ShowSpeed5Controls(false);
}

void AxisPanel::SetAxis(char letter)
{
    axis = letter;
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Qt finds the inner parts of its own controls by their names.
        if (!name.isEmpty() && !name.startsWith("qt_"))
            control->setObjectName(name + QLatin1Char(axis) + "axis");
    }
}

bool AxisPanel::UsesSpeed5() const
{
    return cbxSpdSel->currentIndex() == TClsMCore::kFreeSpeed;
}

void AxisPanel::ShowSpeed5Controls(bool show)
{
    lbSpd5Value->setVisible(show);
    lbSpd5Rate->setVisible(show);
    SetEnabled({spnSpd, cbxSpd5}, show);
}

void AxisPanel::SetState(State state)
{
    const bool usable = state != State::Locked;
    const bool preset = Mode() == TClsMCore::jmPreset;
    btnClr->setEnabled(true);
    SetEnabled({cbxSpdSel, btnStop}, usable);
    SetEnabled({rgrpModSel, btnCcw, btnCw}, usable && state != State::Moving);

    if (state == State::Locked) {
        SetEnabled({lbeOut, spnSpd}, false);
    } else if (state == State::FreeAfterRun) {
        if (preset)
            lbeOut->setEnabled(true);
        if (UsesSpeed5())
            spnSpd->setEnabled(true);
    } else {
        lbeOut->setEnabled(preset);
        ShowSpeed5Controls(UsesSpeed5());
    }
}
