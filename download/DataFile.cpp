#include "download/DataFile.h"

#include "download/StepTexts.h"
#include "platform/NumberText.h"
#include "platform/XmlTree.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// The root's default namespace, and so that of every element.
constexpr const char* kNamespace = "http://www.w3.org/2001/XMLSchema-instance";

constexpr const char* AxisName(char axis)
{
    return axis == 'X' ? "Xaxis" : "Yaxis";
}

QString StepName(int step)
{
    return "_" + QString::number(step);
}

using Position = AxisParameter::Position;

// What the node's registers can hold, whatever the editor allows.
Range FittingRange(const AxisParameter& parameter)
{
    if (std::holds_alternative<AxisParameter::Flag>(parameter.field))
        return {0, 1};
    if (std::holds_alternative<AxisParameter::Number>(parameter.field))
        return {0, 0xFFFF};
    // The node takes a home offset of one pulse beyond 24 bits.
    const bool offset = std::get<Position>(parameter.field) == &TAxisParameters::HomeSearchOffset;
    return {kPositionRange.lowest, kPositionRange.highest + (offset ? 1 : 0)};
}

void ReadSetting(const XmlElement& leaf, const AxisParameter& parameter, TAxisParameters& settings,
                 const QString& place)
{
    if (!leaf.children.empty())
        throw FileRefused(place + "holds elements.");
    const int value = ToInteger(leaf.text);
    if (!FittingRange(parameter).Contains(value))
        throw FileRefused(place + leaf.text + " does not fit its register.");
    parameter.Set(settings, value);
}

void ReadAxisSettings(const XmlElement& parameters, char axis, TAxisParameters& settings)
{
    for (const ParameterGroup& group : ParameterGroups()) {
        const XmlElement& element = parameters.Child(AxisName(axis)).Child(group.name);
        const QString place = QString("%1 %2: ").arg(AxisName(axis), group.name);
        if (element.children.size() < group.parameters.size())
            throw FileRefused(place + "settings are missing.");
        for (std::size_t at = 0; at < group.parameters.size(); ++at) {
            const AxisParameter& parameter = group.parameters[at];
            ReadSetting(element.children[at], parameter, settings, place + parameter.name + " ");
        }
    }
}

QStringList ReadStepTexts(const XmlElement& programs, char axis)
{
    const XmlElement& program = programs.Child(AxisName(axis));
    if (program.children.size() < kProgramSteps)
        throw FileRefused(QString("Programs %1: steps are missing.").arg(AxisName(axis)));
    QStringList texts;
    for (int step = 0; step < kProgramSteps; ++step) {
        const XmlElement& data = program.children[step].Child("Data");
        if (!data.children.empty())
            throw FileRefused(QString("Programs %1 %2: Data holds elements.").arg(AxisName(axis)).arg(step));
        texts.append(data.text);
    }
    return texts;
}

} // namespace

void SaveDataFile(const QString& fileName, const TNodeData& node)
{
    QSaveFile file(fileName);
    const auto failure = [&] {
        return Error(
            QString("Could not save %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure();

    QXmlStreamWriter xml(&file);
    xml.writeStartElement("Main");
    xml.writeDefaultNamespace(kNamespace);
    xml.writeStartElement("Datas");
    xml.writeStartElement("Parameters");
    for (const char axis : kAxes) {
        xml.writeStartElement(AxisName(axis));
        for (const ParameterGroup& group : ParameterGroups()) {
            xml.writeStartElement(group.name);
            for (const AxisParameter& parameter : group.parameters)
                xml.writeTextElement(parameter.name, QString::number(parameter.Get(node.Axis(axis))));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement("Programs");
    for (const char axis : kAxes) {
        xml.writeStartElement(AxisName(axis));
        for (int step = 0; step < kProgramSteps; ++step) {
            xml.writeStartElement(StepName(step));
            xml.writeTextElement("RegNo", QString::number(step));
            xml.writeTextElement("Data", FileStepText(node, step, axis));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();

    if (xml.hasError() || !file.commit())
        throw failure();
}

TNodeData LoadDataFile(const QString& fileName)
{
    const XmlElement root = ReadXmlFile(fileName);
    const XmlElement& datas = root.Child("Datas");
    TNodeData file;
    for (const char axis : kAxes)
        ReadAxisSettings(datas.Child("Parameters"), axis, file.Axis(axis));
    const XmlElement& programs = datas.Child("Programs");
    file.Program =
        ParseProgramTexts(ReadStepTexts(programs, 'X'), ReadStepTexts(programs, 'Y'), file.AxisX, file.AxisY);
    return file;
}
