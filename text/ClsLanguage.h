#pragma once

#include "platform/ConfigSection.h"

#include <QStringList>

#include <span>

// One row of a program's text table, in UTF-8.
struct UiText {
    int id;
    const char* english;
    const char* korean;
};
// Row n holds the text with id n.
using TextTable = std::span<const UiText>;

constexpr bool IsInIdOrder(TextTable table)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].id != static_cast<int>(row))
            return false;
    }
    return true;
}

// The language of a program's windows: read from its settings at creation and written back at the end.
class TClsLanguage {
public:
    enum LanguageIndex { liUnknown = -1, liEnglish, liKorean, liJapanese };

    // By text id. A stored language without a table shows English.
    QStringList TextList;
    QString LanguageName;

    TClsLanguage(TextTable texts, ConfigSection settings);
    ~TClsLanguage();
    TClsLanguage(const TClsLanguage&) = delete;
    TClsLanguage& operator=(const TClsLanguage&) = delete;

    int GetLanguageIndex() const;
    // Returns 1, or 0 for a name that it does not know, which changes nothing.
    int SetLanguage(const QString& name);
    void SetEnglish();
    void SetKorean();
    // There is no Japanese table: the texts stay as they are.
    void SetJapanese();

    QString LoadLanguage() const;
    void SaveLanguage(const QString& name) const;

private:
    void Fill(const char* UiText::*column);

    TextTable table;
    ConfigSection config;
};
