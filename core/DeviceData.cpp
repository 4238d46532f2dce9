#include "core/DeviceData.h"

#include "core/TextHelpers.h"
#include "platform/NumberText.h"
#include "platform/XmlTree.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using Param = TMBParamList;

// As the Data of a list parameter, this asks for its Default.
constexpr int kNoOption = -999999;

QString Text(const XmlElement& parent, const char* name)
{
    return parent.Child(name).text;
}

int Integer(const XmlElement& parent, const char* name, int fallback = 0)
{
    return ParseInteger(Text(parent, name)).value_or(fallback);
}

TDevInfo ReadHeader(const XmlElement& file, const XmlElement& device)
{
    return {
        .Descript = Text(file, "Descript"),
        .CreateDate = Text(file, "CreateDate"),
        .FileCreation = Text(file, "FileCreation"),
        .ModifyDate = Text(file, "ModifyDate"),
        .Modify = Text(file, "Modify"),
        .Revision = Text(file, "Revision"),
        .Vendor = Text(device, "Vendor"),
        .ProductName = Text(device, "ProductName"),
        .MajorRev = Text(device, "MajorRev"),
        .MinorRev = Text(device, "MinorRev"),
        .MaxAddress = Integer(device, "MaxAddress", 1),
    };
}

void ReadList(Param& param, const XmlElement& element)
{
    for (const XmlElement& item : element.Child("List").children)
        param.List.Add({Text(item, "Name"), ToInteger(Text(item, "Data"))});
    param.Default.Value = Integer(element, "Default");
}

void ReadLimits(Param& param, const XmlElement& element)
{
    param.Min.Text = Text(element, "Min");
    param.Max.Text = Text(element, "Max");
}

void ReadBits(Param& param, const XmlElement& element)
{
    const std::vector<XmlElement>& bits = element.Child("Bits").children;
    for (std::size_t i = 0; i < std::min(bits.size(), param.Bits.size()); ++i) {
        const QString name = Text(bits[i], "Name");
        param.Bits[i] = {
            .Name = name.isEmpty() ? QString("Bit %1").arg(i) : name,
            .Use = Integer(bits[i], "Use") != 0,
            .Off = Text(bits[i], "Off"),
            .On = Text(bits[i], "On"),
            .Default = Integer(bits[i], "Default") != 0,
            .Description = Text(bits[i], "Description"),
        };
    }
}

void ReadModbusParameter(Param& param, const XmlElement& element)
{
    param.Address = Integer(element, "Address");
    param.R = Integer(element, "R");
    param.W = Integer(element, "W");
    param.Size = Integer(element, "Size");
    param.ParamType = Integer(element, "ParamType");
    param.SigType = Integer(element, "SigType");
    if (param.ParamType == Param::vkList || param.ParamType == Param::vkListText) {
        ReadList(param, element);
        param.Data = Text(element, "Data");
    } else if (param.ParamType >= Param::vkFirstNumber && param.ParamType <= Param::vkDecimalNumber) {
        ReadLimits(param, element);
        param.Default.Text = Text(element, "Default");
        if (param.ParamType == Param::vkDecimalNumber)
            param.Decimal = Integer(element, "Decimal");
        param.Unit = Text(element, "Unit");
        param.Data = Text(element, "Data");
    } else if (param.ParamType == Param::vkBitField) {
        ReadLimits(param, element);
        ReadBits(param, element);
    }
    param.Description = Text(element, "Description");
}

std::shared_ptr<Param> ReadParameter(const XmlElement& element)
{
    auto param = std::make_shared<Param>();
    param->PropType = Integer(element, "PropType");
    param->Name = Text(element, "Name");
    if (param->PropType == Param::ptSelector) {
        param->ParamType = Integer(element, "ParamType");
        ReadList(*param, element);
    } else if (param->PropType == Param::ptModbus) {
        ReadModbusParameter(*param, element);
    }
    return param;
}

} // namespace

QString DeviceFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("ZRK.dev");
}

bool TDeviceData::LoadFromFile(const QString& fileName)
{
    Clear();
    const XmlElement document = ReadXmlFile(fileName);
    const XmlElement& content = document.Child("Params");
    DevInfo = ReadHeader(content.Child("File"), content.Child("Device"));
    try {
        for (const XmlElement& element : content.Child("Param").children)
            Params.Add(ReadParameter(element));
        for (const XmlElement& element : content.Child("IOList").children) {
            if (const int index = ParseInteger(element.text).value_or(-1); index >= 0) {
                Params.At(index)->InIOList = true;
                IOParams.Add(Params.At(index));
            }
        }
    } catch (Error& error) {
        error.Prepend(QDir::toNativeSeparators(fileName) + ": ");
        throw;
    }
    BuildPropRows();
    return true;
}

void TDeviceData::Clear()
{
    IOParams.Clear();
    Params.Clear();
    PropValues.Clear();
}

// Params is filled anew, in step with the rows.
void TDeviceData::BuildPropRows()
{
    for (const auto& param : std::exchange(Params, {}))
        AddPropRows(param);
}

void TDeviceData::AddPropRows(const std::shared_ptr<TMBParamList>& param)
{
    if (param->PropType == Param::ptCategory) {
        ++AddRow(param, ekCategory).Category;
    } else if (param->ParamType == Param::vkList || param->ParamType == Param::vkListText) {
        const int option = ParseInteger(param->Data).value_or(kNoOption);
        TPropValue& row = AddRow(param, param->ParamType == Param::vkList ? ekList : ekListText);
        row.OptionIndex = option == kNoOption ? param->Default.Value : option;
    } else if (param->ParamType == Param::vkBitField) {
        AddBitRows(*param);
    } else {
        const QString& value = param->Data.isEmpty() ? param->Default.Text : param->Data;
        CopyTextToBuffer(AddRow(param, ekEdit).ValueText, TPropValue::kTextSize, value);
    }
}

void TDeviceData::AddBitRows(const TMBParamList& field)
{
    for (const TMbParamBit& bit : field.Bits) {
        if (!bit.Use)
            continue;
        const auto param = std::make_shared<Param>();
        param->PropType = field.PropType;
        param->Name = bit.Name;
        param->Address = field.Address;
        param->R = field.R;
        param->W = field.W;
        param->SigType = field.SigType;
        param->Size = field.Size;
        param->ParamType = Param::vkSingleBit;
        param->List.Add({bit.Off, 0});
        param->List.Add({bit.On, 1});

        TPropValue& row = AddRow(param, ekList);
        row.Enabled = false;
        row.OptionIndex = bit.Default ? 1 : 0;
    }
}

TPropValue& TDeviceData::AddRow(const std::shared_ptr<TMBParamList>& param, TPropEditKind kind)
{
    TPropValue row;
    row.EditKind = kind;
    row.Category = PropValues.Count() > 0 ? PropValues.At(PropValues.Count() - 1).Category : 0;
    CopyTextToBuffer(row.Caption, TPropValue::kTextSize, param->Name);
    if (kind == ekList || kind == ekListText) {
        row.Options.emplace();
        for (const TListTypeValue& item : param->List)
            row.Options->append(item.Name);
    }
    Params.Add(param);
    return PropValues.At(PropValues.Add(std::move(row)));
}
