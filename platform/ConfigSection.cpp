#include "platform/ConfigSection.h"

#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

// Not QSettings, which reorders keys, drops comments and reads "\" and "," in a value as its own syntax.
// The file is kept as bytes: users edit it by hand, on Windows in their own code page, and a comment in
// CP949 would not survive a trip through Unicode. Only the names and our own values are read as text.
namespace {

constexpr int kLockPatienceMs = 1000;

#ifdef Q_OS_WIN
constexpr char kPlatformLineEnd[] = "\r\n";
#else
constexpr char kPlatformLineEnd[] = "\n";
#endif

struct Line {
    QByteArray text;
    QByteArray end; // "\r\n", "\n", or empty for a last line without one
};
using Lines = QList<Line>;

Lines Split(const QByteArray& bytes)
{
    Lines lines;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype feed = bytes.indexOf('\n', start);
        if (feed < 0) {
            lines.append({bytes.mid(start), {}});
            break;
        }
        const qsizetype textEnd = feed > start && bytes[feed - 1] == '\r' ? feed - 1 : feed;
        lines.append({bytes.mid(start, textEnd - start), bytes.mid(textEnd, feed + 1 - textEnd)});
        start = feed + 1;
    }
    return lines;
}

QByteArray Join(const Lines& lines)
{
    QByteArray bytes;
    for (const Line& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

// Notepad starts a UTF-8 file with a byte order mark; it belongs to no name.
QString NameText(const Lines& lines, qsizetype index)
{
    static const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray& text = lines[index].text;
    return QString::fromUtf8(index == 0 && text.startsWith(bom) ? text.sliced(bom.size()) : text).trimmed();
}

// A file that is read or made anew.
struct Content {
    Lines lines;
    bool readable = true;
    // Notepad's "Unicode" is UTF-16 with a byte order mark. Such a file is worked on as UTF-8 and written
    // back as it came, since a line of single bytes would spoil it.
    std::optional<QStringConverter::Encoding> utf16;
};

Content Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        return {{}, !file.exists(), {}};
    const QByteArray bytes = file.readAll();
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (encoding != QStringConverter::Utf16LE && encoding != QStringConverter::Utf16BE)
        return {Split(bytes), true, {}};
    QStringDecoder decode(*encoding);
    return {Split(QString(decode(bytes)).toUtf8()), true, encoding};
}

QByteArray Encoded(const Content& content)
{
    QByteArray bytes = Join(content.lines);
    if (!content.utf16)
        return bytes;
    QStringEncoder encode(*content.utf16, QStringEncoder::Flag::WriteBom);
    return encode(QString::fromUtf8(bytes));
}

QString ValueText(const Lines& lines, qsizetype index)
{
    return NameText(lines, index).section(u'=', 1).trimmed();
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

KeyPlace FindKey(const Lines& lines, const QString& section, const QString& key)
{
    KeyPlace place;
    bool inSection = false;
    for (qsizetype index = 0; index < lines.size() && !place.found; ++index) {
        const QString line = NameText(lines, index);
        if (line.startsWith(u'['))
            inSection = SameName(line, u'[' + section + u']');
        if (inSection && !line.isEmpty())
            place = {index, line.contains(u'=') && SameName(line.section(u'=', 0, 0), key)};
    }
    return place;
}

// The first line end that the file has, so that a file written on Windows stays so.
QByteArray LineEndOf(const Lines& lines)
{
    for (const Line& line : lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return kPlatformLineEnd;
}

// After a last line without an end the new line takes its place as the last one, also without an end.
void InsertAfter(Lines& lines, qsizetype index, const QByteArray& text, const QByteArray& end)
{
    if (index >= 0 && lines[index].end.isEmpty()) {
        lines[index].end = end;
        lines.insert(index + 1, {text, {}});
    } else {
        lines.insert(index + 1, {text, end});
    }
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
    const Lines lines = Read(file).lines;
    const KeyPlace place = FindKey(lines, section, key);
    return place.found ? ValueText(lines, place.line) : fallback;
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

    // A file that is there but cannot be read holds what we would otherwise overwrite.
    Content content = Read(file);
    if (!content.readable)
        return;
    Lines& lines = content.lines;
    const KeyPlace place = FindKey(lines, section, key);
    // Both programs write all their keys at exit: a line that already says so keeps its spacing and bytes.
    if (place.found && ValueText(lines, place.line) == value)
        return;
    const QByteArray entry = (key + u'=' + value).toUtf8();
    const QByteArray end = LineEndOf(lines);
    if (place.found) {
        lines[place.line].text = entry;
    } else if (place.line >= 0) {
        InsertAfter(lines, place.line, entry, end);
    } else {
        InsertAfter(lines, lines.size() - 1, (u'[' + section + u']').toUtf8(), end);
        InsertAfter(lines, lines.size() - 1, entry, end);
    }

    QSaveFile saved(file);
    saved.setDirectWriteFallback(true);
    if (saved.open(QFile::WriteOnly)) {
        saved.write(Encoded(content));
        saved.commit();
    }
}
