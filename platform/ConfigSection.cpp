#include "platform/ConfigSection.h"

#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QTextStream>

// Not QSettings, which reorders keys, drops comments and reads "\" and "," in a value as its own syntax.
namespace {

constexpr int kLockPatienceMs = 1000;

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    QStringList lines;
    if (file.open(QFile::ReadOnly)) {
        for (QTextStream stream(&file); !stream.atEnd();)
            lines.append(stream.readLine());
    }
    return lines;
}

bool SameName(const QString& text, const QString& name)
{
    return text.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

struct KeyPlace {
    qsizetype line =
        -1; // of the key, or else the section's last one that is not empty; -1 without the section
    bool found = false;
};

KeyPlace FindKey(const QStringList& lines, const QString& section, const QString& key)
{
    KeyPlace place;
    bool inSection = false;
    for (qsizetype index = 0; index < lines.size() && !place.found; ++index) {
        const QString line = lines[index].trimmed();
        if (line.startsWith(u'['))
            inSection = SameName(line, u'[' + section + u']');
        if (inSection && !line.isEmpty())
            place = {index, line.contains(u'=') && SameName(line.section(u'=', 0, 0), key)};
    }
    return place;
}

} // namespace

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
    const QStringList lines = ReadLines(file);
    const KeyPlace place = FindKey(lines, section, key);
    return place.found ? lines[place.line].section(u'=', 1).trimmed() : fallback;
}

int ConfigSection::ReadInteger(const QString& key, int fallback) const
{
    return ParseInteger(ReadText(key, {})).value_or(fallback);
}

void ConfigSection::Write(const QString& key, const QString& value) const
{
    // The other program may be writing too.
    QLockFile lock(file + ".lock");
    lock.tryLock(kLockPatienceMs);

    QStringList lines = ReadLines(file);
    const KeyPlace place = FindKey(lines, section, key);
    const QString entry = key + u'=' + value;
    if (place.found)
        lines[place.line] = entry;
    else if (place.line >= 0)
        lines.insert(place.line + 1, entry);
    else
        lines << u'[' + section + u']' << entry;

    QSaveFile saved(file);
    saved.setDirectWriteFallback(true);
    if (saved.open(QFile::WriteOnly | QFile::Text)) {
        saved.write((lines.join(u'\n') + u'\n').toUtf8());
        saved.commit();
    }
}
