// The property list's rows: showing a node's settings in them, and writing an edited one to the node.

#include "core/ClsMotionCore.h"

#include "core/TextHelpers.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <limits>

// A row of the property list that shows a setting.
struct ParameterRow {
    const AxisParameter* parameter = nullptr; // null for a header and beyond the last setting
    const ParameterGroup* group = nullptr;
    char axis = 'X';

    template <typename Kind>
    bool Is() const
    {
        return parameter && std::holds_alternative<Kind>(parameter->field);
    }
    bool Shows(AxisParameter::Number field) const
    {
        return Is<AxisParameter::Number>() && std::get<AxisParameter::Number>(parameter->field) == field;
    }
    bool Shows(AxisParameter::Position field) const
    {
        return Is<AxisParameter::Position>() && std::get<AxisParameter::Position>(parameter->field) == field;
    }
    bool Shows(std::uint8_t TAxisParameters::*flags, std::uint8_t mask) const
    {
        const auto* flag = parameter ? std::get_if<AxisParameter::Flag>(&parameter->field) : nullptr;
        return flag && flag->flags == flags && flag->mask == mask;
    }
    std::uint16_t Address() const { return parameter->address[AxisIndex(axis)]; }
};

namespace {

using P = TAxisParameters;
using Flag = AxisParameter::Flag;
using Number = AxisParameter::Number;
using Position = AxisParameter::Position;

constexpr int kParameterRows = 2 * kRowsPerAxis;

// The settings of the X axis from which the deceleration points are computed.
struct SpeedParameter {
    Number field;
    TClsMCore::SpeedSetting kind;
    int driveSpeed = 0; // only the steps that select this one depend on it
};
constexpr SpeedParameter kSpeedParameters[] = {
    {&P::SpeedMultiplier, TClsMCore::ssMultiplier},
    {&P::AccelerationRate, TClsMCore::ssAccelerationRate},
    {&P::DecelerationRate, TClsMCore::ssDecelerationRate},
    {&P::StartSpeed, TClsMCore::ssStartSpeed},
    {&P::DriveSpeed1, TClsMCore::ssDriveSpeed, 1},
    {&P::DriveSpeed2, TClsMCore::ssDriveSpeed, 2},
    {&P::DriveSpeed3, TClsMCore::ssDriveSpeed, 3},
    {&P::DriveSpeed4, TClsMCore::ssDriveSpeed, 4},
};

const SpeedParameter* FindSpeedParameter(const ParameterRow& row)
{
    const auto* found =
        std::ranges::find_if(kSpeedParameters, [&](const auto& each) { return row.Shows(each.field); });
    return row.axis == 'X' && found != std::end(kSpeedParameters) ? found : nullptr;
}

ParameterRow RowAt(int index)
{
    for (const char axis : kAxes) {
        for (const ParameterGroup& group : ParameterGroups()) {
            for (const AxisParameter& parameter : group.parameters) {
                if (parameter.row + AxisIndex(axis) * kRowsPerAxis == index)
                    return {&parameter, &group, axis};
            }
        }
    }
    return {};
}

bool ShowsPulseScale(const ParameterRow& row)
{
    return row.Shows(&P::PulseScaleNumerator) || row.Shows(&P::PulseScaleDenominator);
}

// In pulses. The settings are those that the rows show.
Range RangeOfPosition(const ParameterRow& row, const TAxisParameters& shown)
{
    Range range = row.parameter->range;
    if (row.Shows(&P::HomeSearchOffset) && shown.HomeSteps & P::Step2Direction)
        ++range.highest;
    return range;
}

QString RefusalText(const QString& lowest, const QString& highest)
{
    return "Input number between " + lowest + " and " + highest;
}

int WholePart(double value)
{
    return static_cast<int>(
        std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void TClsMCore::AttachValueList(TValueListView* list)
{
    ValueList = list;
    list->OnEnterIndex = [this](TPropValue* row, int index) { EnterIndex(row, index); };
    list->OnChangeProp = [this](TPropValue* row, int index, TPropChangeType type, TPropChangeExchange*) {
        return ChangeProp(row, index, type);
    };
    list->SetItem(DeviceData.GetPropValues(), true);
}

void TClsMCore::SetRowsEnabled(bool enabled)
{
    for (TPropValue& row : *DeviceData.GetPropValues())
        row.Enabled = enabled;
    ValueList->Repaint();
}

void RequireParameterRows(TDeviceData& definition)
{
    const int count = definition.GetPropValues()->Count();
    if (count < kParameterRows) {
        throw Error(QString("%1: It defines only %2 of the %3 parameter rows.")
                        .arg(DeviceFilePath(), QString::number(count), QString::number(kParameterRows)));
    }
}

void TClsMCore::RequireParameterRows()
{
    ::RequireParameterRows(DeviceData);
}

void ShowSettings(TTList<TPropValue>& rows, const TAxisParameters& axisX, const TAxisParameters& axisY)
{
    // Checked first, so that the rows are not left half shown.
    rows.At(kParameterRows - 1);
    for (int index = 0; index < kParameterRows; ++index) {
        const ParameterRow row = RowAt(index);
        if (!row.parameter)
            continue;
        const TAxisParameters& settings = row.axis == 'X' ? axisX : axisY;
        const int value = row.parameter->Get(settings);
        TPropValue& shown = rows.At(index);
        if (row.Is<Flag>()) {
            shown.OptionIndex = value;
        } else {
            CopyTextToBuffer(shown.ValueText, TPropValue::kTextSize,
                             row.Is<Number>() ? QString::number(value) : settings.Scale().ToText(value));
        }
    }
}

void TClsMCore::ShowNodeSettings(int nodeIndex)
{
    RequireParameterRows();
    const TNodeData& node = *Nodes.At(nodeIndex);
    ShowSettings(*DeviceData.GetPropValues(), node.AxisX, node.AxisY);
    ValueList->Repaint();
}

// The user decides by what the rows show, which is what the node has unless a row holds no option.
TAxisParameters TClsMCore::ShownFlags(const ParameterRow& row, TAxisParameters settings)
{
    if (DeviceData.GetPropValues()->Count() < kParameterRows)
        return settings;
    for (const AxisParameter& parameter : row.group->parameters) {
        const int option =
            ValueList->GetItem(parameter.row + AxisIndex(row.axis) * kRowsPerAxis)->OptionIndex;
        if (std::holds_alternative<Flag>(parameter.field) && parameter.range.Contains(option))
            parameter.Set(settings, option);
    }
    return settings;
}

void TClsMCore::EnterIndex(TPropValue* /*row*/, int index)
{
    const ParameterRow row = RowAt(index);
    const TNodeData* node = FindSelectedNode();
    QString text;
    if (row.Is<Number>()) {
        text = QString("%1 ~ %2").arg(row.parameter->range.lowest).arg(row.parameter->range.highest);
    } else if (row.Is<Position>() && node) {
        const TAxisParameters& settings = node->Axis(row.axis);
        const Range range = RangeOfPosition(row, ShownFlags(row, settings));
        text = (range.lowest == 0 ? "0" : settings.Scale().ToText(range.lowest)) + " ~ " +
               settings.Scale().ToText(range.highest);
    }
    if (OnRangeText)
        OnRangeText(text);
}

TPropChangeResult TClsMCore::ChangeProp(TPropValue* row, int index, TPropChangeType type)
{
    if (row->Options)
        return type == pctListItem || type == pctDblClick ? WriteParameter(index, false, row->OptionIndex)
                                                          : pcrAccept;
    if (type != pctValue)
        return pcrAccept;
    const std::optional<double> value = RowAt(index).Is<Position>()
                                            ? ParseFloat(row->ValueText)
                                            : std::optional<double>(ParseDecimal(row->ValueText));
    return WriteParameter(index, value.has_value(), value.value_or(0));
}

TPropChangeResult TClsMCore::WriteParameter(int index, bool parsed, double value)
{
    RequireParameterRows();
    if (!FindSelectedNode())
        return pcrReject;
    const std::uint8_t nodeId = FindSelectedNode()->NodeId;
    const ParameterRow row = RowAt(index);
    const auto entered = parsed ? std::optional(value) : std::nullopt;

    const bool written = row.Is<Number>()     ? WriteNumber(row, entered)
                         : row.Is<Position>() ? WritePosition(row, entered)
                         : row.Is<Flag>()     ? WriteFlag(row, ValueList->GetItem(index)->OptionIndex)
                                              : true;
    if (!written)
        return pcrReject;
    ApplySettings(nodeId);
    return pcrAccept;
}

bool TClsMCore::WriteNumber(const ParameterRow& row, std::optional<double> entered)
{
    const int value = WholePart(entered.value_or(0));
    const SpeedParameter* speed = FindSpeedParameter(row);
    if (speed) {
        const bool ownDeceleration = FindSelectedNode()->AxisX.OperationMode & P::DecelerationValue;
        const bool inUse = speed->kind == ssDecelerationRate ? ownDeceleration
                           : speed->kind == ssDriveSpeed     ? StepsUseSpeedIndex(speed->driveSpeed)
                                                             : true;
        if (inUse && !PassesInterpolationGate(speed->kind, value))
            return false;
    }

    const Range range = row.parameter->range;
    if (!entered || *entered < range.lowest || *entered > range.highest)
        return Refuse(RefusalText(QString::number(range.lowest), QString::number(range.highest)));
    if (ShowsPulseScale(row) && !Confirms(msgPulseScaleQuestion))
        return false;
    if (!Store(row, value))
        return false;

    if (speed && OnInterpolationParamChanged)
        OnInterpolationParamChanged(speed->driveSpeed != 0, speed->driveSpeed);
    if (ShowsPulseScale(row)) {
        if (OnRefreshProgram)
            OnRefreshProgram();
        if (FindSelectedNode())
            ShowNodeSettings(SelectedNode);
    }
    return true;
}

bool TClsMCore::WritePosition(const ParameterRow& row, std::optional<double> entered)
{
    const TAxisParameters& settings = FindSelectedNode()->Axis(row.axis);
    const PulseScale scale = settings.Scale();
    const Range range = RangeOfPosition(row, ShownFlags(row, settings));
    const auto pulses = entered ? scale.ToPulsesWithin(*entered, range) : std::nullopt;
    return pulses ? Store(row, *pulses)
                  : Refuse(RefusalText(scale.ToText(range.lowest), scale.ToText(range.highest)));
}

// The flags that share its register are written with it, as their rows show them.
bool TClsMCore::WriteFlag(const ParameterRow& row, int option)
{
    if (!row.parameter->range.Contains(option))
        return false;
    TAxisParameters changed = ShownFlags(row, FindSelectedNode()->Axis(row.axis));
    row.parameter->Set(changed, option);
    const bool choosesDeceleration = row.Shows(&P::OperationMode, P::DecelerationValue);
    if (choosesDeceleration && !PassesInterpolationGate(ssDecelerationRate, changed.DecelerationInForce()))
        return false;
    if (!Store(row, option))
        return false;
    if (choosesDeceleration && row.axis == 'X' && OnInterpolationParamChanged)
        OnInterpolationParamChanged(false, 0);
    return true;
}

// Writes the setting's registers and, when the node has acknowledged them, its data. The node is looked up
// each time, since a message box or a reply wait may have let the line be lost.
bool TClsMCore::Store(const ParameterRow& row, int value)
{
    const TNodeData* node = FindSelectedNode();
    if (!node)
        return false;
    TAxisParameters settings = row.Is<Flag>() ? ShownFlags(row, node->Axis(row.axis)) : node->Axis(row.axis);
    row.parameter->Set(settings, value);

    const std::uint8_t count = row.Is<Position>() ? 2 : 1;
    Int24RegisterPair registers{};
    WriteSettings(settings, row.axis, row.Address(), std::span(registers).first(count));
    const TModbusResult result =
        count == 1
            ? WriteData(node->NodeId, fnWriteRegister, row.Address(), registers[0])
            : WriteData(node->NodeId, fnWriteRegisters, row.Address(), 0, count, 2 * count, registers.data());
    if (result != mrOk || !FindSelectedNode())
        return false;
    FindSelectedNode()->Axis(row.axis) = settings;
    return true;
}

bool TClsMCore::PassesInterpolationGate(SpeedSetting kind, int value)
{
    if (!HasInterpolationSteps())
        return true;
    if (!Confirms(msgInterpolationQuestion))
        return false;
    int step = 0;
    if (CheckInterpolationSteps(kind, value, &step))
        return true;
    if (OnMessageBox)
        OnMessageBox(StepSpeedError(step), "Error", mbOk);
    return false;
}

bool TClsMCore::Confirms(MessageIndex question) const
{
    return !OnMessageBox || OnMessageBox(Messages.value(question), "Warning", mbOkCancel) != idCancel;
}
