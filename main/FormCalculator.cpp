#include "main/FormCalculator.h"

#include "core/CircleGeometry.h"
#include "core/Range.h"
#include "platform/NumberText.h"
#include "platform/widgets/Guarded.h"
#include "platform/widgets/MessageBoxes.h"
#include "ui_FormCalculator.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

struct Field {
    const char* name;
    Range range;
    const char* rangeText;
};

// clang-format off
constexpr Field kMultiplier{"Speed Multiplier",       {1, 500},       "1 and 500"};
constexpr Field kAccelRate {"Acceleration Rate",      {1, 8000},      "1 and 8,000"};
constexpr Field kDecelRate {"Deceleration Rate",      {1, 8000},      "1 and 8,000"};
constexpr Field kStartSpeed{"Start Speed",            {1, 8000},      "1 and 8,000"};
constexpr Field kDriveSpeed{"Drive Speed",            {1, 8000},      "1 and 8,000"};
constexpr Field kCenterX   {"X Axis Center Position", kPositionRange, "-8388608 and 8388607"};
constexpr Field kCenterY   {"Y Axis Center Position", kPositionRange, "-8388608 and 8388607"};
constexpr Field kEndX      {"X Axis End Position",    kPositionRange, "-8388608 and 8388607"};
constexpr Field kEndY      {"Y Axis End Position",    kPositionRange, "-8388608 and 8388607"};
constexpr Field kAngle     {"Angle",                  {1, 360},       "1 and 360"};
// clang-format on

// An edit's number: an int, or a double where decimals are allowed.
template <typename Number>
struct Input {
    const QLineEdit* edit;
    const Field& field;
    Number value = 0;

    // Both tell the user when they fail.
    bool Parse()
    {
        std::optional<Number> number;
        if constexpr (std::is_integral_v<Number>)
            number = ParseInteger(edit->text());
        else
            number = ParseFloat(edit->text());
        value = number.value_or(0);
        return Require(number.has_value());
    }

    bool InRange() const { return Require(value >= field.range.lowest && value <= field.range.highest); }

    bool Require(bool valid) const
    {
        if (!valid)
            ShowMessage(edit->window(),
                        QString("Error, Input number between %1 on %2").arg(field.rangeText, field.name));
        return valid;
    }
};

// Stops at the first fault. A text that is no number goes before any number that is out of range.
template <typename... Inputs>
bool Read(Inputs&... inputs)
{
    return (inputs.Parse() && ...) && (inputs.InRange() && ...);
}

bool RequireRadius(QWidget* owner, double centerX, double centerY)
{
    if (centerX != 0 || centerY != 0)
        return true;
    ShowMessage(owner, "Error, Do not input number 0 on X Axis Center Position and Y Axis Center Position");
    return false;
}

// Clockwise and "Enable" are the second items of their lists.
bool SecondChosen(const QComboBox* combo)
{
    return combo->currentIndex() != 0;
}

void ShowResult(QLineEdit* edit, double value)
{
    edit->setText(FormatGeneral(value));
    edit->setCursorPosition(0); // of a text that is too long, the first digits matter
}

void Clear(std::initializer_list<QLineEdit*> edits)
{
    for (QLineEdit* edit : edits)
        edit->clear();
}

} // namespace

TfrmCalculator::TfrmCalculator(QWidget* owner)
    : QDialog(owner, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmCalculator>())
{
    ui->setupUi(this);
    ensurePolished();
    setFixedSize(size().expandedTo(minimumSizeHint()));

    OnClick(ui->btnOutPPSCal, [this] { btnOutPPSCalClick(); });
    OnClick(ui->btnAngleToEndPCal, [this] { btnAngleToEndPCalClick(); });
    OnClick(ui->btnEndPToAngleCal, [this] { btnEndPToAngleCalClick(); });
    OnClick(ui->btnMDPCal, [this] { btnMDPCalClick(); });
    OnClick(ui->btnOutPPSClear, [this] { btnOutPPSClearClick(); });
    OnClick(ui->btnAngleToEndPClear, [this] { btnAngleToEndPClearClick(); });
    OnClick(ui->btnEndPToAngleClear, [this] { btnEndPToAngleClearClick(); });
    OnClick(ui->btnMDPClear, [this] { btnMDPClearClick(); });
}

TfrmCalculator::~TfrmCalculator() = default;

// No one button suits every page, so there is no default button: Enter presses only a button that has the
// focus.
void TfrmCalculator::keyPressEvent(QKeyEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        button->click();
    else
        QDialog::keyPressEvent(event);
}

void TfrmCalculator::btnOutPPSCalClick()
{
    CalcOutputPps();
    CalcAccelTime();
}

void TfrmCalculator::CalcOutputPps()
{
    Input<int> multiplier{ui->ebxSpeedMultiplierPPS, kMultiplier};
    Input<int> driveSpeed{ui->ebxDrSpeedPPS, kDriveSpeed};
    if (Read(multiplier, driveSpeed))
        ShowResult(ui->ebxPPS, driveSpeed.value * multiplier.value);
}

void TfrmCalculator::CalcAccelTime()
{
    Input<int> multiplier{ui->ebxSpeedMultiplierPPS, kMultiplier};
    Input<int> accelRate{ui->ebxAccelRatePPS, kAccelRate};
    Input<int> startSpeed{ui->ebxStSpeedPPS, kStartSpeed};
    Input<int> driveSpeed{ui->ebxDrSpeedPPS, kDriveSpeed};
    if (!Read(multiplier, accelRate, startSpeed, driveSpeed))
        return;
    // The multiplier scales the speeds and the rate alike.
    ShowResult(ui->ebxTime, std::max(driveSpeed.value - startSpeed.value, 0) / (accelRate.value * kRateUnit));
}

void TfrmCalculator::btnAngleToEndPCalClick()
{
    Input<double> centerX{ui->ebxCoorXIn, kCenterX};
    Input<double> centerY{ui->ebxCoorYIn, kCenterY};
    Input<int> angle{ui->ebxAngleIn, kAngle};
    const bool valid = centerX.Parse() && centerY.Parse() && angle.Parse() &&
                       RequireRadius(this, centerX.value, centerY.value) && centerX.InRange() &&
                       centerY.InRange() && angle.InRange();
    if (!valid)
        return;

    const TCircleEndPoint result =
        AngleToEndPoint(angle.value, SecondChosen(ui->cbxDirectionIn), centerX.value, centerY.value);
    ShowResult(ui->ebxCenterXOut, result.centerX);
    ShowResult(ui->ebxCenterYOut, result.centerY);
    ShowResult(ui->ebxEndXOut, result.endX);
    ShowResult(ui->ebxEndYOut, result.endY);
    ShowResult(ui->ebxRadiusOut, result.radius);
}

void TfrmCalculator::btnEndPToAngleCalClick()
{
    Input<int> centerX{ui->ebxCenterXIn, kCenterX};
    Input<int> centerY{ui->ebxCenterYIn, kCenterY};
    Input<int> endX{ui->ebxEndXIn, kEndX};
    Input<int> endY{ui->ebxEndYIn, kEndY};
    if (!Read(centerX, centerY, endX, endY) || !RequireRadius(this, centerX.value, centerY.value))
        return;

    const TCircleAngle result = EndPointToAngle(centerX.value, centerY.value, endX.value, endY.value,
                                                SecondChosen(ui->cbxDirectionIn2));
    ShowResult(ui->ebxCenterXOut2, result.centerX);
    ShowResult(ui->ebxCenterYOut2, result.centerY);
    ShowResult(ui->ebxAngleOut2, result.angle);
    ShowResult(ui->ebxRadiusOut2, result.radius);
}

void TfrmCalculator::btnMDPCalClick()
{
    Input<int> multiplier{ui->ebxSpeedMultiplier, kMultiplier};
    Input<int> accelRate{ui->ebxAccelRate, kAccelRate};
    Input<int> decelRate{ui->ebxDecelRate, kDecelRate};
    Input<int> startSpeed{ui->ebxStartSpeed, kStartSpeed};
    Input<int> driveSpeed{ui->ebxDriveSpeed, kDriveSpeed};
    Input<int> centerX{ui->ebxCenterX, kCenterX};
    Input<int> centerY{ui->ebxCenterY, kCenterY};
    Input<int> endX{ui->ebxEndX, kEndX};
    Input<int> endY{ui->ebxEndY, kEndY};
    if (!Read(multiplier, accelRate, decelRate, startSpeed, driveSpeed, centerX, centerY, endX, endY) ||
        !OnCalcDecelPoint)
        return;

    const TDecelPointResult result = OnCalcDecelPoint(
        multiplier.value, accelRate.value, decelRate.value, startSpeed.value, driveSpeed.value, centerX.value,
        centerY.value, endX.value, endY.value, SecondChosen(ui->cbxDirection), SecondChosen(ui->cbxFLS));
    // After a failure, neither a 0 nor the last result may pass for the point.
    btnMDPClearClick();
    if (result.Changed)
        ShowResult(ui->ebxChangedSpeed, result.ChangedDriveSpeed);
    if (!result.Failed)
        ShowResult(ui->ebxMDP, result.DecelPoint);
}

void TfrmCalculator::btnOutPPSClearClick()
{
    Clear({ui->ebxPPS, ui->ebxTime});
}

void TfrmCalculator::btnAngleToEndPClearClick()
{
    Clear({ui->ebxCenterXOut, ui->ebxCenterYOut, ui->ebxEndXOut, ui->ebxEndYOut, ui->ebxRadiusOut});
}

void TfrmCalculator::btnEndPToAngleClearClick()
{
    Clear({ui->ebxCenterXOut2, ui->ebxCenterYOut2, ui->ebxAngleOut2, ui->ebxRadiusOut2});
}

void TfrmCalculator::btnMDPClearClick()
{
    Clear({ui->ebxChangedSpeed, ui->ebxMDP});
}
