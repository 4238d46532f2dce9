#include "tests/support/Support.h"
#include "text/MainTexts.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class Language : public testing::Test {
protected:
    void Store(const QByteArray& content) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write(content);
    }

    std::string Stored() const
    {
        QFile file(path);
        return file.open(QFile::ReadOnly) ? file.readAll().toStdString() : "no file";
    }

    QTemporaryDir folder;
    QString path = folder.filePath("config.ini");
    ConfigSection section{path, "Quillanberry"};
};

TEST_F(Language, TheStoredNameChoosesTheTableAndIsWrittenBackUnchanged)
{
    const struct {
        const char* name;
        int index;
        const char* firstText;
    } cases[] = {
        {"English", 0, "File"}, {"Korean", 1, "파일"}, {"Japanese", 2, "File"}, {"korean", -1, "File"}};
    for (const auto& [name, index, firstText] : cases) {
        SCOPED_TRACE(name);
        const std::string content = std::string("[Quillanberry]\nLanguage=") + name + "\n";
        Store(content.c_str());
        {
            const TClsLanguage language(MainTexts(), section);
            EXPECT_EQ(language.GetLanguageIndex(), index);
            ASSERT_EQ(language.TextList.size(), 184);
            EXPECT_EQ(language.TextList[0], QString(firstText));
        }
        EXPECT_EQ(Stored(), content);
    }

    QFile::remove(path);
    {
        const TClsLanguage language(MainTexts(), section);
        EXPECT_EQ(language.LanguageName, "English");
        EXPECT_EQ(language.TextList.value(183), "ZRK has been reset.");
    }
    EXPECT_EQ(Stored(), "[Quillanberry]\nLanguage=English\n");
}

TEST_F(Language, SwitchingReplacesEveryTextButOnlyForALanguageWithATable)
{
    TClsLanguage language(MainTexts(), section);
    const QStringList english = language.TextList;
    EXPECT_EQ(english[33], "Select\r\n Axis");
    EXPECT_EQ(english[183], "ZRK has been reset.");

    EXPECT_EQ(language.SetLanguage("Korean"), 1);
    const QStringList korean = language.TextList;
    QList<int> untranslated;
    for (int id = 0; id < english.size(); ++id) {
        if (korean.at(id) == english[id])
            untranslated.append(id);
    }
    EXPECT_THAT(untranslated, testing::ElementsAre(26, 27, 28, 29, 50, 51, 52, 61, 62, 117));

    EXPECT_EQ(language.SetLanguage("english"), 0);
    EXPECT_EQ(language.LanguageName, "Korean");
    EXPECT_EQ(language.SetLanguage("Japanese"), 1);
    EXPECT_EQ(language.LanguageName, "Japanese");
    EXPECT_TRUE(language.TextList == korean);
    EXPECT_EQ(language.SetLanguage("English"), 1);
    EXPECT_TRUE(language.TextList == english);
}

// Callers join a number or a name to these ends, and show the breaks as they stand.
TEST_F(Language, TheBlanksAndBreaksThatCallersRelyOnAreThere)
{
    TClsLanguage language(MainTexts(), section);
    const auto blankEnded = [&] {
        QList<int> ids;
        for (int id = 0; id < language.TextList.size(); ++id) {
            const QString& text = language.TextList[id];
            if (text != text.trimmed())
                ids.append(id);
        }
        return ids;
    };
    EXPECT_THAT(blankEnded(), testing::ElementsAre(76, 78, 80, 114, 115, 116, 117, 118, 124, 176));
    EXPECT_EQ(language.TextList[69].count("\n\r"), 2);
    language.SetKorean();
    EXPECT_THAT(blankEnded(), testing::ElementsAre(76, 78, 80, 114, 115, 116, 117, 118, 124, 163, 173, 176));
    EXPECT_EQ(language.TextList[69].count("\n\r"), 1);
    EXPECT_EQ(language.TextList[114] + "3" + language.TextList[115], "노드를 3 개 찾았습니다");
}

TEST_F(Language, WhatTheOtherProgramWroteMeanwhileSurvives)
{
    {
        const TClsLanguage language(MainTexts(), section);
        Store("; a note\r\n[quillanberry]\r\n port = \\\\.\\COM10,a=b \r\n\r\n[Porvane]\r\nLanguage=Korean");
    }
    EXPECT_EQ(Stored(), "; a note\r\n[quillanberry]\r\n port = \\\\.\\COM10,a=b "
                        "\r\nLanguage=English\r\n\r\n[Porvane]\r\nLanguage=Korean");
    EXPECT_EQ(section.ReadText("Port", "none"), R"(\\.\COM10,a=b)");
}

} // namespace
