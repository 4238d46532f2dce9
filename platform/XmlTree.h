#pragma once

#include "platform/Error.h"

#include <QString>

#include <vector>

class XmlError : public Error {
public:
    using Error::Error;
};

// An element without its attributes and namespace.
struct XmlElement {
    QString name;
    QString text; // its own, without the white space around it
    std::vector<XmlElement> children;

    // The first child of that name. A missing one reads as an element without text or children.
    const XmlElement& Child(QAnyStringView childName) const;
};

// Returns the document element. Raises XmlError, naming the file, when it cannot be read, is not well-formed
// or is nested deeper than any file of ours.
XmlElement ReadXmlFile(const QString& fileName);
