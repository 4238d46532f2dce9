#include "main/FormCalculator.h"

#include "core/ClsMotionCore.h"
#include "tests/support/Windows.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Lists of names and of values are separated by blanks; "_" stands for an empty text.
struct Block {
    int page;
    QString buttons; // the start of their names
    QString inputs;
    QString outputs;
};

const Block kPps{0, "btnOutPPS", "ebxSpeedMultiplierPPS ebxAccelRatePPS ebxStSpeedPPS ebxDrSpeedPPS",
                 "ebxPPS ebxTime"};
const Block kToEnd{1, "btnAngleToEndP", "ebxCoorXIn ebxCoorYIn ebxAngleIn cbxDirectionIn",
                   "ebxCenterXOut ebxCenterYOut ebxEndXOut ebxEndYOut ebxRadiusOut"};
const Block kToAngle{1, "btnEndPToAngle", "ebxCenterXIn ebxCenterYIn ebxEndXIn ebxEndYIn cbxDirectionIn2",
                     "ebxCenterXOut2 ebxCenterYOut2 ebxAngleOut2 ebxRadiusOut2"};
const Block kDecel{
    2, "btnMDP",
    "ebxSpeedMultiplier ebxAccelRate ebxDecelRate ebxStartSpeed ebxDriveSpeed ebxCenterX ebxCenterY "
    "ebxEndX ebxEndY cbxDirection cbxFLS",
    "ebxChangedSpeed ebxMDP"};

const std::string kBetween = "Error, Input number between ";
const std::string kMultiplier = kBetween + "1 and 500 on Speed Multiplier";
const std::string kAccel = kBetween + "1 and 8,000 on Acceleration Rate";
const std::string kDecelRate = kBetween + "1 and 8,000 on Deceleration Rate";
const std::string kStart = kBetween + "1 and 8,000 on Start Speed";
const std::string kDrive = kBetween + "1 and 8,000 on Drive Speed";
const std::string kCenterX = kBetween + "-8388608 and 8388607 on X Axis Center Position";
const std::string kCenterY = kBetween + "-8388608 and 8388607 on Y Axis Center Position";
const std::string kEndX = kBetween + "-8388608 and 8388607 on X Axis End Position";
const std::string kEndY = kBetween + "-8388608 and 8388607 on Y Axis End Position";
const std::string kAngle = kBetween + "1 and 360 on Angle";
const std::string kBothZero =
    "Error, Do not input number 0 on X Axis Center Position and Y Axis Center Position";

class Calculator : public testing::Test {
protected:
    Calculator()
    {
        window.OnCalcDecelPoint = [this](auto... arguments) {
            return core.CalcManualDecelPoint(arguments...);
        };
        ShowActive(window);
    }

    // Fills in as many inputs as there are values, and returns the outputs.
    QString Calculate(const Block& block, const QString& values)
    {
        QTabBar* tabs = Find<QTabWidget>(window, "pgcCalculator")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(block.page).center());
        QStringList names = block.inputs.split(' ');
        for (QString value : values.split(' ', Qt::SkipEmptyParts)) {
            QWidget* input = Find(window, names.takeFirst());
            EXPECT_TRUE(input->isVisible());
            if (auto* combo = qobject_cast<QComboBox*>(input))
                Choose(combo, combo->findText(value, Qt::MatchStartsWith));
            else
                Type(input, value.remove('_'));
        }
        Click(Find(window, block.buttons + "Cal"));
        return Outputs(block);
    }

    QString Outputs(const Block& block) const
    {
        QStringList texts;
        for (const QString& name : block.outputs.split(' ')) {
            const QString text = Find<QLineEdit>(window, name)->text();
            texts.append(text.isEmpty() ? "_" : text);
        }
        return texts.join(' ');
    }

    TClsMCore core;
    AnsweredBoxes boxes;
    TfrmCalculator window{nullptr};
};

TEST_F(Calculator, ShowsTheResultsOfEachPage)
{
    const std::tuple<const Block&, QString, QString> cases[] = {
        {kPps, "", "100 0"},
        {kPps, "10 400 50 1000", "10000 0.019"},
        {kPps, "1 1 1 8000", "8000 63.992"},
        {kPps, "500 8000 7999 8000", "4000000 0.000001"},
        {kPps, "1 3 1 2", "2 0.00266666666666667"},

        {kToEnd, "", "1000 1000 0 0 1414.2135623731"},
        {kToEnd, "1000 1000 90", "1000 1000 0 2000 1414.2135623731"},
        {kToEnd, "1000 1000 90 CCW", "1000 1000 2000 0 1414.2135623731"},
        {kToEnd, "1000 1000 360 CCW", "1000 1000 0 0 1414.2135623731"},
        {kToEnd, "1000 0 180 CCW", "1000 0 2000 0 1000"},
        {kToEnd, "12.5 0 90 CW", "12 0 12 13 12.5"},
        {kToEnd, "-8388608 0 180 CW", "-8388608 0 -16777216 0 8388608"},
        // Fractions of a pulse must not put the start in another octant.
        {kToEnd, "0.9 0 180 CCW", "0 0 1 0 0.9"},
        {kToEnd, "1000 -0.9 360 CCW", "1000 0 0 0 1000.00040499992"},
        {kToEnd, "1e-200 0 90 CCW", "0 0 0 0 0"},

        {kToAngle, "1000 1000 2000 0", "1000 1000 270 1414.2135623731"},
        {kToAngle, "1000 1000 2000 0 CCW", "1000 1000 90 1414.2135623731"},
        {kToAngle, "1000 1000 0 2000 CCW", "1000 1000 270 1414.2135623731"},
        {kToAngle, "1000 1000 0 0 CCW", "1000 1000 360 1414.2135623731"},
        {kToAngle, "1000 1000 0 0 CW", "1000 1000 360 1414.2135623731"},
        {kToAngle, "1000 0 2000 0 CW", "1000 0 180 1000"},
        // Three pulses behind the start round to a full turn, in either direction; three ahead to none.
        {kToAngle, "1000 0 0 3 CW", "1000 0 360 1000"},
        {kToAngle, "1000 0 0 3 CCW", "1000 0 360 1000"},
        {kToAngle, "1000 0 0 -3 CCW", "1000 0 0 1000"},
        {kToAngle, "1000 0 0 -3 CW", "1000 0 360 1000"},
        // An end beside the circle; then ends that have no angle, or one beyond a full turn.
        {kToAngle, "-1000 0 4000 500 CCW", "-1000 0 30 1000"},
        {kToAngle, "-700 -710 1300 280 CCW", "0 0 0 0"},
        {kToAngle, "1000 0 5000 3000 CW", "0 0 0 0"},
        {kToAngle, "1000 1000 1000 1000 CW", "0 0 0 0"},
        {kToAngle, "1000 1000 -500 -300 CW", "0 0 0 0"},

        {kDecel, "1 100 100 100 1000 1000 0 1000 1000", "_ 1374"},
        {kDecel, "1 100 100 100 8000 100 0 0 0 CW Disable", "1881 423"},
        {kDecel, "2 50 100 200 3000 0 -5000 5000 -5000 CCW Enable", "_ 20516"},
        {kDecel, "2 50 100 200 3000 0 -5000 5000 -5000 CCW Disable", "_ 20496"},
    };
    for (const auto& [block, inputs, outputs] : cases)
        EXPECT_EQ(Calculate(block, inputs), outputs) << inputs.toStdString();
}

TEST_F(Calculator, ReportsTheFirstFaultAndKeepsTheResults)
{
    const std::tuple<const Block&, QString, Texts> cases[] = {
        {kPps, "ten", {kMultiplier, kMultiplier}},
        {kPps, "501 0 0 _", {kDrive, kDrive}},
        {kPps, "10 8001 0 10", {kAccel}},
        {kPps, "10 0 1.5 10", {kStart}},

        {kToEnd, "nan inf a", {kCenterX}},
        {kToEnd, "8388608 1,5 90", {kCenterY}},
        {kToEnd, "0 0 90.5", {kAngle}},
        {kToEnd, "0 0.0 361", {kBothZero}},
        {kToEnd, "8388607.5 8388608 0", {kCenterX}},
        {kToEnd, "1 -8388609 0", {kCenterY}},
        {kToEnd, "1 1 0", {kAngle}},
        {kToEnd, "1 1 361", {kAngle}},

        {kToAngle, "12.5 a a a", {kCenterX}},
        {kToAngle, "1 8388608 8388608 0", {kCenterY}},
        {kToAngle, "0 0 8388608 0", {kEndX}},
        {kToAngle, "8388608 0 0 _", {kEndY}},
        {kToAngle, "0 0 1 1", {kBothZero}},

        {kDecel, "0 0 0 0 0", {kMultiplier}},
        {kDecel, "1 0 0 0 0", {kAccel}},
        {kDecel, "1 1 0 0 0", {kDecelRate}},
        {kDecel, "1 1 1 0 0", {kStart}},
        {kDecel, "1 1 1 1 8001", {kDrive}},
        {kDecel, "0 1 1 1 1 a a a a", {kCenterX}},
        {kDecel, "0 1 1 1 1 1 a a a", {kCenterY}},
        {kDecel, "0 1 1 1 1 1 1 a a", {kEndX}},
        {kDecel, "1 1 1 1 1 1 1 1 -8388609", {kEndY}},
    };
    for (const Block& block : {kPps, kToEnd, kToAngle, kDecel})
        Calculate(block, "");
    for (const auto& [block, inputs, messages] : cases) {
        const QString before = Outputs(block);
        EXPECT_EQ(Calculate(block, inputs), before) << inputs.toStdString();
        EXPECT_EQ(boxes.Take(), messages) << inputs.toStdString();
    }
}

TEST_F(Calculator, ShowsNoDecelerationPointWhenThereIsNone)
{
    const QString tooFast = "1 100 100 100 8000 100 0 0 0 CW Disable";
    EXPECT_EQ(Calculate(kDecel, tooFast), "1881 423");
    EXPECT_EQ(Calculate(kDecel, "1 100 100 100 8000 0 0 0 0"), "_ _");

    window.OnCalcDecelPoint = nullptr;
    EXPECT_EQ(Calculate(kDecel, tooFast), "_ _");
}

TEST_F(Calculator, ClearButtonsEmptyOnlyTheirOwnResults)
{
    Calculate(kDecel, "1 100 100 100 8000 100 0 0 0");
    const Block blocks[] = {kPps, kToEnd, kToAngle, kDecel};
    for (const Block& block : blocks)
        Calculate(block, "");
    for (const Block& block : blocks) {
        EXPECT_FALSE(Outputs(block).contains('_'));
        Click(Find(window, block.buttons + "Clear"));
        EXPECT_EQ(Outputs(block).remove('_').trimmed(), "");
    }
}

TEST_F(Calculator, EnterPressesOnlyTheFocusedButtonAndEscapeHides)
{
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    Calculate(kPps, "");
    Find(window, "btnOutPPSClear")->setFocus();
    Find(window, "ebxDrSpeedPPS")->setFocus();
    Type(QApplication::focusWidget(), "1000");
    press(Qt::Key_Return);
    EXPECT_EQ(Outputs(kPps), "100 0");
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(Outputs(kPps), "10000 0.019");

    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    ShowActive(window);
    EXPECT_EQ(Outputs(kPps), "10000 0.019");
}

} // namespace
