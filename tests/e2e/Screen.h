#pragma once

// What a person sees of one program on the desktop, and their mouse and keyboard. Controls are found as a
// screen reader finds them, by role and visible text over the accessibility bus; the clicks and keys are
// real input events on the display, so the program cannot tell them from a person's.

#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// The accessibility library's own name for its object, declared here so that its headers stay in Screen.cpp.
struct _AtspiAccessible; // NOLINT(bugprone-reserved-identifier)

// One thing on the screen, as it was when it was found.
struct Shown {
    std::shared_ptr<_AtspiAccessible> object;
    QString role; // as the accessibility bus names it: "push button", "page tab", ...
    QString name; // the visible text, or the text of a label that stands for it
    QRect place;  // on the screen
    bool enabled = false;
    bool checked = false;
    bool active = false; // of a window: it has the keyboard

    // The text of an edit, which is not its name.
    QString Text() const;
};

// Where to look: a role, a name (any if null), and optionally only after something with this name, as the
// control that a label introduces. Of those showing, the first is taken in the order in which they are read.
struct Look {
    const char* role;
    std::optional<QString> name = std::nullopt;
    std::optional<QString> after = std::nullopt;
    int skip = 0; // take the next one after this many matches
};

class Screen {
public:
    explicit Screen(QString programName);

    // How many programs of that name are on the accessibility bus.
    int Instances() const;

    // Waits until the program shows such a control, as long as a healthy run may need times the patience.
    Shown Find(const Look& look, int patience = 1) const;
    std::optional<Shown> Showing(const Look& look) const;
    // All that the program shows, one control a line, and the programs on the bus, to say where a run went
    // astray.
    std::string Outline() const;
    // Waits until the condition holds, looking every little while.
    bool Await(const std::function<bool()>& condition) const;

    void Click(const Look& look) const { Click(Find(look).place.center()); }
    static void Click(QPoint point);
    // Opens the menus by their captions and picks the last: {"File", "Exit"}.
    void Menu(std::initializer_list<QString> path) const;
    // Holds the left button down there until Release.
    static void Press(QPoint point);
    static void Release();
    // As xdotool names them: "Return", "ctrl+a".
    static void Keys(const QString& keys);
    static void Type(const QString& text);
    // Selects all of the edit's text and types over it.
    void Replace(const Look& look, const QString& text) const;

private:
    std::shared_ptr<_AtspiAccessible> Program() const;

    QString program;
};

// Runs xdotool with those arguments and fails the test if it fails.
void Xdotool(const QStringList& arguments);
