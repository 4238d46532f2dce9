#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum TPropEditKind {
    ekCategory = 0,
    ekEditButton = 1,
    ekEditList = 2,
    ekEdit = 3,
    ekList = 4,
    ekReadOnly = 5,
    ekButton = 6,
    ekColor = 7,
    ekColor2 = 8,
    ekCombo = 9,
    ekDate = 10,
    ekCheckEdit = 11,
    ekCheckList = 12,
    ekListText = 13,
    ekMask = 14,
};

// One row of the property list.
struct TPropValue {
    // The sizes to give CopyTextToBuffer: for Unit, and for the other texts.
    static constexpr int kUnitSize = 10;
    static constexpr int kTextSize = 256;

    TPropEditKind EditKind = ekEdit;
    bool Expanded = true; // of a category row
    int Category = 0;     // the number of the category row above, from 1; a category row carries its own
    int OptionIndex = -1;
    QString Caption;
    QString ValueText;
    QString Unit;
    QString EditMask;                   // as QLineEdit takes it
    QString Font;                       // what the font dialog edits, as QFont::toString gives it
    std::optional<QStringList> Options; // set for a list row
    bool Checked = false;
    bool Enabled = true;
    bool Bold = false;
    int MaxLength = 256;
    int Position = 0; // its index in the list that shows it
    bool ReadOnly = false;
    bool Changed = false;
};
