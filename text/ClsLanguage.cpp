#include "text/ClsLanguage.h"

namespace {

// By TClsLanguage::LanguageIndex.
constexpr const char* kNames[] = {"English", "Korean", "Japanese"};
constexpr const char* kKey = "Language";

int IndexOf(const QString& name)
{
    return static_cast<int>(QStringList(std::begin(kNames), std::end(kNames)).indexOf(name));
}

} // namespace

TClsLanguage::TClsLanguage(TextTable texts, ConfigSection settings)
    : table(texts), config(std::move(settings))
{
    Fill(&UiText::english);
    LanguageName = LoadLanguage();
    SetLanguage(LanguageName);
}

TClsLanguage::~TClsLanguage()
{
    SaveLanguage(LanguageName);
}

int TClsLanguage::GetLanguageIndex() const
{
    return IndexOf(LanguageName);
}

int TClsLanguage::SetLanguage(const QString& name)
{
    switch (IndexOf(name)) {
    case liEnglish:
        SetEnglish();
        return 1;
    case liKorean:
        SetKorean();
        return 1;
    case liJapanese:
        SetJapanese();
        return 1;
    default:
        return 0;
    }
}

void TClsLanguage::SetEnglish()
{
    LanguageName = kNames[liEnglish];
    Fill(&UiText::english);
}

void TClsLanguage::SetKorean()
{
    LanguageName = kNames[liKorean];
    Fill(&UiText::korean);
}

void TClsLanguage::SetJapanese()
{
    LanguageName = kNames[liJapanese];
}

QString TClsLanguage::LoadLanguage() const
{
    return config.ReadText(kKey, kNames[liEnglish]);
}

void TClsLanguage::SaveLanguage(const QString& name) const
{
    config.Write(kKey, name);
}

void TClsLanguage::Fill(const char* UiText::*column)
{
    TextList.clear();
    for (const UiText& text : table)
        TextList.append(QString::fromUtf8(text.*column));
}
