#include "tests/e2e/Screen.h"

#include "tests/support/Support.h"

#include <QProcess>
#include <QThread>

#include <atspi/atspi.h>

#include <stdexcept>
#include <utility>

namespace {

using Object = std::shared_ptr<AtspiAccessible>;

Object Own(AtspiAccessible* object)
{
    return {object, [](AtspiAccessible* owned) {
                if (owned)
                    g_object_unref(owned);
            }};
}

// A call that fails, as one to an object that has just gone, gives an empty text.
QString Taken(gchar* text, GError* error)
{
    if (error)
        g_error_free(error);
    QString taken = QString::fromUtf8(text);
    g_free(text);
    return taken;
}

QString Name(AtspiAccessible* object)
{
    GError* error = nullptr;
    gchar* name = atspi_accessible_get_name(object, &error);
    return Taken(name, error);
}

QString RoleName(AtspiAccessible* object)
{
    GError* error = nullptr;
    gchar* role = atspi_accessible_get_role_name(object, &error);
    return Taken(role, error);
}

std::vector<Object> Children(AtspiAccessible* object)
{
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(object, &error);
    std::vector<Object> children;
    for (int index = 0; !error && index < count; ++index) {
        if (Object child = Own(atspi_accessible_get_child_at_index(object, index, &error)))
            children.push_back(std::move(child));
    }
    if (error)
        g_error_free(error);
    return children;
}

QRect Place(AtspiAccessible* object)
{
    AtspiComponent* component = atspi_accessible_get_component_iface(object);
    if (!component)
        return {};
    GError* error = nullptr;
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    QRect place;
    if (rect)
        place = {rect->x, rect->y, rect->width, rect->height};
    g_free(rect);
    if (error)
        g_error_free(error);
    return place;
}

// The object as it is now, if it is showing.
std::optional<Shown> Read(const Object& object)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(object.get());
    if (!states)
        return std::nullopt;
    const auto has = [states](AtspiStateType state) { return atspi_state_set_contains(states, state) != 0; };
    std::optional<Shown> shown;
    if (has(ATSPI_STATE_SHOWING))
        shown = Shown{object,
                      RoleName(object.get()),
                      Name(object.get()),
                      {},
                      has(ATSPI_STATE_ENABLED),
                      has(ATSPI_STATE_CHECKED),
                      has(ATSPI_STATE_ACTIVE)};
    g_object_unref(states);
    return shown;
}

class Search {
public:
    explicit Search(const Look& wanted) : look(wanted), passed(!wanted.after) {}

    // The parent clips what it shows of the object: a list's items may report more than its width.
    std::optional<Shown> In(const Object& object, const Object& parent = nullptr)
    {
        std::optional<Shown> shown = Read(object);
        if (!shown)
            return std::nullopt;
        if (passed && shown->role == look.role && (!look.name || shown->name == *look.name) &&
            skipped++ == look.skip) {
            shown->place = Place(object.get());
            if (const QRect clip = parent ? Place(parent.get()) : QRect(); !clip.isEmpty())
                shown->place &= clip;
            return shown;
        }
        passed = passed || shown->name == *look.after;
        // A table reports every cell, shown or not: only a look for a cell goes through them.
        if (shown->role == "table" && !QString(look.role).startsWith("table"))
            return std::nullopt;
        for (const Object& child : Children(object.get())) {
            if (auto found = In(child, object))
                return found;
        }
        return std::nullopt;
    }

private:
    const Look& look;
    bool passed;
    int skipped = 0;
};

void Outline(const Object& object, int depth, std::string& lines)
{
    const std::optional<Shown> shown = Read(object);
    if (!shown)
        return;
    const QRect place = Place(object.get());
    lines += QString("%1%2 \"%3\" %4,%5 %6x%7\n")
                 .arg(QString(depth * 2, u' '), shown->role, shown->name)
                 .arg(place.x())
                 .arg(place.y())
                 .arg(place.width())
                 .arg(place.height())
                 .toStdString();
    if (shown->role == "table")
        return;
    for (const Object& child : Children(object.get()))
        Outline(child, depth + 1, lines);
}

QString Describe(const Look& look)
{
    return QString("%1 \"%2\"%3")
        .arg(look.role, look.name.value_or("*"), look.after ? " after \"" + *look.after + '"' : QString());
}

} // namespace

QString Shown::Text() const
{
    AtspiText* text = atspi_accessible_get_text_iface(object.get());
    if (!text)
        return {};
    GError* error = nullptr;
    gchar* content = atspi_text_get_text(text, 0, -1, &error);
    g_object_unref(text);
    return Taken(content, error);
}

Screen::Screen(QString programName) : program(std::move(programName))
{
    static const int initialised = atspi_init();
    (void)initialised;
}

namespace {

std::vector<Object> Applications(const QString& name)
{
    const Object desktop = Own(atspi_get_desktop(0));
    // Programs come and go between looks.
    atspi_accessible_clear_cache(desktop.get());
    std::vector<Object> named;
    for (const Object& application : Children(desktop.get())) {
        if (Name(application.get()) == name)
            named.push_back(application);
    }
    return named;
}

} // namespace

int Screen::Instances() const
{
    return static_cast<int>(Applications(program).size());
}

Object Screen::Program() const
{
    const std::vector<Object> applications = Applications(program);
    if (applications.empty())
        return nullptr;
    // The program's controls change all the time; nothing that was read before may stand.
    atspi_accessible_clear_cache(applications.front().get());
    return applications.front();
}

std::optional<Shown> Screen::Showing(const Look& look) const
{
    const Object application = Program();
    return application ? Search(look).In(application) : std::nullopt;
}

Shown Screen::Find(const Look& look, int patience) const
{
    std::optional<Shown> found;
    bool shown = false;
    for (int round = 0; round < patience && !shown; ++round)
        shown = Await([&] { return (found = Showing(look)).has_value(); });
    if (!shown)
        throw std::runtime_error(program.toStdString() + " shows no " + Describe(look).toStdString());
    return *found;
}

std::string Screen::Outline() const
{
    std::string lines;
    if (const Object application = Program())
        ::Outline(application, 0, lines);
    if (lines.empty())
        lines = program.toStdString() + " shows nothing\n";
    const Object desktop = Own(atspi_get_desktop(0));
    atspi_accessible_clear_cache(desktop.get());
    lines += "On the bus:";
    for (const Object& application : Children(desktop.get()))
        lines += " \"" + Name(application.get()).toStdString() + '"';
    return lines + '\n';
}

bool Screen::Await(const std::function<bool()>& condition) const
{
    return WaitUntil([&] {
        if (condition())
            return true;
        // Each look asks the program many questions, which its main thread answers.
        QThread::msleep(50);
        return false;
    });
}

void Screen::Click(QPoint point)
{
    Xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

void Screen::Menu(std::initializer_list<QString> path) const
{
    for (const QString& caption : path)
        Click({"menu item", caption});
}

void Screen::Press(QPoint point)
{
    Xdotool(
        {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()), "mousedown", "1"});
}

void Screen::Release()
{
    Xdotool({"mouseup", "1"});
}

void Screen::Keys(const QString& keys)
{
    Xdotool({"key", "--clearmodifiers", keys});
}

void Screen::Type(const QString& text)
{
    Xdotool({"type", "--clearmodifiers", text});
}

void Screen::Replace(const Look& look, const QString& text) const
{
    Click(look);
    Keys("ctrl+a");
    Type(text);
    if (!Await([&] { return Find(look).Text() == text; }))
        throw std::runtime_error("The edit did not take \"" + text.toStdString() + '"');
}

void Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished(30'000) || xdotool.exitCode() != 0)
        throw std::runtime_error("xdotool " + arguments.join(' ').toStdString() + " failed");
}
