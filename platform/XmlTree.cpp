#include "platform/XmlTree.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

constexpr int kDeepestNesting = 64;

// The reader stands on the element's start tag.
XmlElement ReadElement(QXmlStreamReader& reader, int depth)
{
    XmlElement element{reader.name().toString(), {}, {}};
    if (depth > kDeepestNesting)
        reader.raiseError("The elements are nested too deeply.");
    while (!reader.hasError() && reader.readNext() != QXmlStreamReader::EndElement) {
        if (reader.isStartElement())
            element.children.push_back(ReadElement(reader, depth + 1));
        else if (reader.isCharacters())
            element.text += reader.text();
    }
    element.text = element.text.trimmed();
    return element;
}

} // namespace

const XmlElement& XmlElement::Child(QAnyStringView childName) const
{
    for (const XmlElement& child : children) {
        if (childName == child.name)
            return child;
    }
    static const XmlElement missing;
    return missing;
}

XmlElement ReadXmlFile(const QString& fileName)
{
    const auto failure = [&](const QString& reason) {
        return XmlError(QString("Could not read %1: %2").arg(QDir::toNativeSeparators(fileName), reason));
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(file.errorString());

    QXmlStreamReader reader(&file);
    XmlElement root;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            root = ReadElement(reader, 1);
    }
    if (reader.hasError())
        throw failure(
            QString("%1 (line %2)").arg(reader.errorString(), QString::number(reader.lineNumber())));
    return root;
}
