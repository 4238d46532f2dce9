#include "platform/ConfigSection.h"

#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QSettings>

QString ConfigFilePath()
{
    return QCoreApplication::applicationDirPath() + "/config.ini";
}

ConfigSection::ConfigSection(QString filePath, QString sectionName)
    : file(std::move(filePath)), section(std::move(sectionName))
{
}

QString ConfigSection::ReadText(const QString& key, const QString& fallback) const
{
    // QSettings takes a value with a comma in it for a list.
    return QSettings(file, QSettings::IniFormat)
        .value(section + u'/' + key, fallback)
        .toStringList()
        .join(u',');
}

int ConfigSection::ReadInteger(const QString& key, int fallback) const
{
    return ParseInteger(ReadText(key, {})).value_or(fallback);
}

void ConfigSection::Write(const QString& key, const QString& value) const
{
    QSettings(file, QSettings::IniFormat).setValue(section + u'/' + key, value);
}
