#include "platform/ConfigSection.h"

#include "tests/support/Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

namespace {

#ifdef Q_OS_WIN
const std::string kNewLine = "\r\n";
#else
const std::string kNewLine = "\n";
#endif

// Korean in the Windows code page: "한글", "포트", "메모", and a character whose second byte is an ASCII "A".
const std::string kCp949Comment = "; \xC7\xD1\xB1\xDB \xC6\xF7\xC6\xAE \x81\x41";
const std::string kCp949Value = "\xB8\xDE\xB8\xF0";

// As Notepad saves "Unicode": UTF-16, little-endian, with a byte order mark.
std::string Utf16(const char* text)
{
    QStringEncoder encode(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    return QByteArray(encode(QString::fromUtf8(text))).toStdString();
}

class ConfigFile : public testing::Test {
protected:
    void Store(const std::string& content) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
    }

    std::string Stored() const
    {
        QFile file(path);
        return file.open(QFile::ReadOnly) ? file.readAll().toStdString() : "no file";
    }

    QTemporaryDir folder;
    QString path = folder.filePath("config.ini");
};

TEST_F(ConfigFile, AWriteChangesOnlyItsOwnKeysLine)
{
    const std::string crlf =
        kCp949Comment +
        "\r\n[Quillanberry]\r\nType=USB/RS-232C\r\nPort=COM1\r\n\r\n[Porvane]\r\nPort=COM4\r\n";
    const std::string mixed = "; by hand\n[Quillanberry]\r\nPort=COM1\r\nType=RS485\n";
    const std::string cp949 = "[Porvane]\r\n" + kCp949Comment + "\r\nPort=COM4\r\n[Quillanberry]\r\n" +
                              kCp949Comment + "\r\nNote=" + kCp949Value + "\r\nPort=COM1\r\n";
    const struct {
        const char* what;
        std::optional<std::string> before; // none: no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"CRLF, key present", crlf, "Quillanberry", "Port", "COM3",
         kCp949Comment +
             "\r\n[Quillanberry]\r\nType=USB/RS-232C\r\nPort=COM3\r\n\r\n[Porvane]\r\nPort=COM4\r\n"},
        {"CRLF, key absent", crlf, "Quillanberry", "Baudrate", "19200",
         kCp949Comment + "\r\n[Quillanberry]\r\nType=USB/RS-232C\r\nPort=COM1\r\nBaudrate=19200\r\n\r\n"
                         "[Porvane]\r\nPort=COM4\r\n"},
        {"LF, key absent", "[Quillanberry]\nType=RS485\n\n[Porvane]\nPort=COM4\n", "Quillanberry", "Language",
         "Korean", "[Quillanberry]\nType=RS485\nLanguage=Korean\n\n[Porvane]\nPort=COM4\n"},
        {"mixed, the changed line keeps its own end", mixed, "Quillanberry", "Port", "COM3",
         "; by hand\n[Quillanberry]\r\nPort=COM3\r\nType=RS485\n"},
        {"mixed, a new line takes the file's first end", mixed, "Quillanberry", "Baudrate", "9600",
         "; by hand\n[Quillanberry]\r\nPort=COM1\r\nType=RS485\nBaudrate=9600\n"},
        {"no final line end, key present", "[Quillanberry]\r\nPort=COM1", "Quillanberry", "Port", "COM3",
         "[Quillanberry]\r\nPort=COM3"},
        {"no final line end, key absent", "[Quillanberry]\r\nPort=COM1", "Quillanberry", "Baudrate", "9600",
         "[Quillanberry]\r\nPort=COM1\r\nBaudrate=9600"},
        {"no final line end, section absent", "[Porvane]\r\nPort=COM4", "Quillanberry", "Port", "COM3",
         "[Porvane]\r\nPort=COM4\r\n[Quillanberry]\r\nPort=COM3"},
        {"CP949 comments and value", cp949, "Quillanberry", "Port", "COM3",
         "[Porvane]\r\n" + kCp949Comment + "\r\nPort=COM4\r\n[Quillanberry]\r\n" + kCp949Comment +
             "\r\nNote=" + kCp949Value + "\r\nPort=COM3\r\n"},
        {"section absent", "; by hand\r\n[Porvane]\r\nPort=COM4\r\n", "Quillanberry", "Language", "English",
         "; by hand\r\n[Porvane]\r\nPort=COM4\r\n[Quillanberry]\r\nLanguage=English\r\n"},
        {"file absent", std::nullopt, "Quillanberry", "Port", "COM3",
         "[Quillanberry]" + kNewLine + "Port=COM3" + kNewLine},
        {"file empty", "", "Porvane", "Port", "COM3", "[Porvane]" + kNewLine + "Port=COM3" + kNewLine},
        {"key only in the other program's section",
         "[Porvane]\r\nPort=COM4\r\n\r\n[Quillanberry]\r\nType=RS485\r\n", "Quillanberry", "Port", "COM3",
         "[Porvane]\r\nPort=COM4\r\n\r\n[Quillanberry]\r\nType=RS485\r\nPort=COM3\r\n"},
        {"key in the second section", "[Quillanberry]\r\nPort=COM1\r\n[Porvane]\r\nPort=COM4\r\n", "Porvane",
         "Port", "COM5", "[Quillanberry]\r\nPort=COM1\r\n[Porvane]\r\nPort=COM5\r\n"},
        {"names in another letter case", "[QUILLANBERRY]\r\n  port = COM1\r\n", "Quillanberry", "Port",
         "COM3", "[QUILLANBERRY]\r\nPort=COM3\r\n"},
        {"byte order mark", "\xEF\xBB\xBF[Quillanberry]\r\nPort=COM1\r\n", "Quillanberry", "Port", "COM3",
         "\xEF\xBB\xBF[Quillanberry]\r\nPort=COM3\r\n"},
        {"UTF-16, key present", Utf16("; 한글\r\n[Quillanberry]\r\nPort=COM1\r\n"), "Quillanberry", "Port",
         "COM3", Utf16("; 한글\r\n[Quillanberry]\r\nPort=COM3\r\n")},
        {"UTF-16, section absent", Utf16("[Porvane]\r\nPort=COM4\r\n"), "Quillanberry", "Port", "COM3",
         Utf16("[Porvane]\r\nPort=COM4\r\n[Quillanberry]\r\nPort=COM3\r\n")},
    };
    for (const auto& [what, before, section, key, value, after] : cases) {
        SCOPED_TRACE(what);
        QFile::remove(path);
        if (before)
            Store(*before);
        const ConfigSection config(path, section);
        config.Write(key, value);
        EXPECT_EQ(Stored(), after);
        EXPECT_EQ(config.ReadText(key, "absent"), value);
        // Neither the lock nor a half-written copy is left beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"config.ini"});
    }
}

TEST_F(ConfigFile, WritingBackWhatIsStoredChangesNoByte)
{
    const std::pair<std::string, const char*> cases[] = {
        {"[Quillanberry]\r\n  port = COM3 \r\n", "Port"},
        // A language name that is no UTF-8 reads as replacement characters, and is written back as read.
        {"[Quillanberry]\r\nLanguage=" + kCp949Value + "\r\n", "Language"},
    };
    for (const auto& [before, key] : cases) {
        SCOPED_TRACE(key);
        Store(before);
        const ConfigSection config(path, "Quillanberry");
        config.Write(key, config.ReadText(key, {}));
        EXPECT_EQ(Stored(), before);
    }
}

// What cannot be read cannot be kept in a rewrite, so it is left as it is.
TEST_F(ConfigFile, AFolderInTheFilesPlaceIsLeftAlone)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("config.ini"));
    const ConfigSection config(path, "Quillanberry");
    config.Write("Port", "COM3");
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_EQ(config.ReadText("Port", "absent"), "absent");
}

TEST_F(ConfigFile, AFileWithoutReadPermissionIsNeverOverwritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "Run as root, which reads a file without read permission all the same.";
    const std::string kept = "[Quillanberry]\r\nPort=COM1\r\n" + kCp949Comment + "\r\n";
    Store(kept);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    const ConfigSection config(path, "Quillanberry");
    config.Write("Port", "COM3");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(Stored(), kept);
}

TEST_F(ConfigFile, ReadingFindsNamesInAnyCaseAndTrimsValues)
{
    Store("\xEF\xBB\xBF" + kCp949Comment +
          "\r\n[Porvane]\r\nPort=COM4\r\nBaudrate=57600\r\n[QUILLANBERRY]\r\n" + kCp949Comment +
          "\r\nNote=" + kCp949Value + "\r\n  PORT  =  COM3 \t\r\nBaudrate=fast\n;Type=USB\nType=RS485");
    const ConfigSection quillanberry(path, "Quillanberry");
    const ConfigSection porvane(path, "porvane");
    EXPECT_EQ(quillanberry.ReadText("Port", "COM1"), "COM3");
    EXPECT_EQ(quillanberry.ReadText("Type", "USB/RS-232C"), "RS485");
    EXPECT_EQ(quillanberry.ReadText("Language", "English"), "English");
    EXPECT_EQ(quillanberry.ReadInteger("Baudrate", 9600), 9600);
    EXPECT_EQ(porvane.ReadText("Port", "COM1"), "COM4");
    EXPECT_EQ(porvane.ReadInteger("Baudrate", 9600), 57600);
    EXPECT_EQ(porvane.ReadText("Type", "none"), "none");

    QFile::remove(path);
    EXPECT_EQ(quillanberry.ReadText("Port", "COM1"), "COM1");
    EXPECT_EQ(quillanberry.ReadInteger("Baudrate", 9600), 9600);
}

} // namespace
