#pragma once

#include <QString>

// "config.ini" in the running program's folder.
QString ConfigFilePath();

// One program's section of an ini file. Each call opens the file anew and a write changes only its own key's
// line, or adds it, so that two programs and a hand editor can share the file: every other byte stays as it
// was, line ends and code page included. Names are found in any letter case; the values written are ASCII.
class ConfigSection {
public:
    ConfigSection(QString filePath, QString sectionName);

    QString ReadText(const QString& key, const QString& fallback) const;
    // The fallback also stands in for a value that is no integer.
    int ReadInteger(const QString& key, int fallback) const;

    void Write(const QString& key, const QString& value) const;
    void Write(const QString& key, int value) const { Write(key, QString::number(value)); }

private:
    QString file;
    QString section;
};
