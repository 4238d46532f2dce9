// Random user actions on the main window while the line drops, garbles and delays replies and is unplugged.
// Whatever happens, nothing may crash or hang, every held jog must end with its stop, and the window must
// connect again at the end. The seed is printed; ZRK_RANDOM_SEED and ZRK_RANDOM_ACTIONS override the first
// run's.

#include "tests/main/MainOnLine.h"

#include "ui/ClsValueList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Plan {
    unsigned seed;
    int actions;
};

// The first is the run that the environment may change; each further one once found a fault.
const Plan kRuns[] = {
    {20261229, 600},
};

constexpr int kReplyTimeoutMs = 150; // short, so that a silent node costs little; a busy machine adds faults
constexpr auto kLongestAction = 60s;

const QStringList kButtons = {
    "btnHomRun",        "btnHomStop",      "btnPrgmRun",        "btnPrgmStep",    "btnPrgmPause",
    "btnPrgmStop",      "btnReset1",       "btnReset2",         "btnStopXaxis",   "btnStopYaxis",
    "btnClrXaxis",      "btnClrYaxis",     "ckHomXaxis",        "ckHomYaxis",     "ckbxPrgmXaxis",
    "ckbxPrgmYaxis",    "btnHomeRun_Bro",  "btnHomeStop_Bro",   "btnPrgmRun_Bro", "btnPrgmStep_Bro",
    "btnPrgmPause_Bro", "btnPrgmStop_Bro", "ckbxPrgmXaxis_Bro", "btnStop_Bro",    "btnReset_Bro",
};
const QStringList kHolds = {"btnCwXaxis",     "btnCcwXaxis",     "btnCwYaxis",     "btnCcwYaxis",
                            "btnCWXaxis_Bro", "btnCCWXaxis_Bro", "btnCWYaxis_Bro", "btnCCWYaxis_Bro"};
const QStringList kTexts = {"1", "10", "500", "65535", "70000", "-5", "0.5", "2.25", "x", ""};

// What the line can do to a request that names node 1, node 2 or all nodes.
struct Trouble {
    sim::Fault fault;
    std::chrono::milliseconds delay;
};
const Trouble kTroubles[] = {
    {sim::Fault::Silence, 0ms},  {sim::Fault::Late, 30ms},     {sim::Fault::Late, 400ms},
    {sim::Fault::Split, 20ms},   {sim::Fault::Split, 300ms},   {sim::Fault::Short, 0ms},
    {sim::Fault::Long, 0ms},     {sim::Fault::WrongId, 0ms},   {sim::Fault::WrongFunction, 0ms},
    {sim::Fault::WrongCrc, 0ms}, {sim::Fault::Exception, 0ms}, {sim::Fault::Unplug, 0ms},
};

// A whole request that the line heard, and the fault that it met.
struct Heard {
    sim::Frame frame;
    std::optional<sim::Fault> fault;

    // Silence, Exception and Unplug keep every node from acting on it.
    bool Acted() const
    {
        return !fault || (fault != sim::Fault::Silence && fault != sim::Fault::Exception &&
                          fault != sim::Fault::Unplug);
    }
};

// The test chooses the trouble between actions; the line's thread meets it and notes down what it heard.
class Weather {
public:
    explicit Weather(unsigned seed) : random(seed) {}

    void Set(int trouble, double chance, int strikes)
    {
        const std::lock_guard lock(mutex);
        current = trouble;
        likelihood = chance;
        left = strikes;
    }

    void Note(const sim::Frame& frame)
    {
        const std::lock_guard lock(mutex);
        heard.push_back({frame, std::nullopt});
    }

    // About the frame that was noted last.
    bool Strikes(int trouble)
    {
        const std::lock_guard lock(mutex);
        const int slave = heard.back().frame.Slave();
        if (trouble != current || left == 0 || (slave != 1 && slave != 2 && slave != 128) ||
            !std::bernoulli_distribution(likelihood)(random))
            return false;
        --left;
        heard.back().fault = kTroubles[trouble].fault;
        return true;
    }

    std::size_t Count() const
    {
        const std::lock_guard lock(mutex);
        return heard.size();
    }

    std::vector<Heard> Since(std::size_t first) const
    {
        const std::lock_guard lock(mutex);
        return {heard.begin() + static_cast<long>(std::min(first, heard.size())), heard.end()};
    }

private:
    mutable std::mutex mutex;
    std::mt19937 random;
    int current = -1;
    double likelihood = 0;
    int left = 0;
    std::vector<Heard> heard;
};

// Ends the program with the seed and the action when an action has taken longer than any healthy one.
class Watchdog {
public:
    explicit Watchdog(unsigned runSeed) : seed(runSeed), thread([this] { Watch(); }) {}

    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex);
            ending = true;
        }
        changed.notify_all();
        thread.join();
    }

    void Begin(const std::string& action)
    {
        const std::lock_guard lock(mutex);
        current = action;
        since = std::chrono::steady_clock::now();
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex);
        while (!ending) {
            if (std::chrono::steady_clock::now() - since > kLongestAction) {
                std::fprintf(stderr, "Hung in \"%s\", seed %u\n", current.c_str(), seed);
                std::abort();
            }
            changed.wait_for(lock, 100ms);
        }
    }

    const unsigned seed;
    std::mutex mutex;
    std::condition_variable changed;
    std::string current = "the start";
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    bool ending = false;
    std::thread thread;
};

Plan Chosen(Plan run, bool first)
{
    if (first && qEnvironmentVariableIsSet("ZRK_RANDOM_SEED"))
        run.seed = qEnvironmentVariableIntValue("ZRK_RANDOM_SEED");
    if (first && qEnvironmentVariableIsSet("ZRK_RANDOM_ACTIONS"))
        run.actions = qEnvironmentVariableIntValue("ZRK_RANDOM_ACTIONS");
    return run;
}

void PumpFor(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    } while (!deadline.hasExpired());
}

class RandomActions : public MainOnLine, public testing::WithParamInterface<int> {
protected:
    RandomActions()
        : run(Chosen(kRuns[GetParam()], GetParam() == 0)), random(run.seed), weather(run.seed + 1),
          watchdog(run.seed)
    {
        line.Misbehave({.fault = sim::Fault::Silence, .when = [this](const sim::Frame& frame) {
                            weather.Note(frame);
                            return false;
                        }});
        for (int trouble = 0; trouble < static_cast<int>(std::size(kTroubles)); ++trouble) {
            line.Misbehave({.fault = kTroubles[trouble].fault,
                            .when = [this, trouble](const sim::Frame&) { return weather.Strikes(trouble); },
                            .delay = kTroubles[trouble].delay});
        }
        AddNodes({1, 2});
        boxes.AnswerEach([answers = std::make_shared<std::minstd_rand>(run.seed)](const QMessageBox& box) {
            const QList<QAbstractButton*> buttons = box.buttons();
            return box.standardButton(buttons.at(static_cast<int>((*answers)() % buttons.size())));
        });
    }

    ~RandomActions() override
    {
        window.reset();
        line.Behave(); // before the weather goes
        boxes.Take();
    }

    int Roll(int count) { return std::uniform_int_distribution(0, count - 1)(random); }
    bool Chance(double likelihood) { return std::bernoulli_distribution(likelihood)(random); }
    QString AnyOf(const QStringList& items) { return items.at(Roll(static_cast<int>(items.size()))); }
    bool Plugged() const { return std::filesystem::is_symlink(line.Path()); }

    void ShortenReplyWait() { window->Link().Timeout = kReplyTimeoutMs; }
    void Unplug()
    {
        line.Unplug();
        unplugs.push_back(weather.Count());
    }

    // Returns what it did.
    std::string Act();
    // Arms a click that comes while the action is under way, as one may while a search or a write pumps.
    void ClickMeanwhile(int index);
    std::string Hold();
    std::string WhileHeld();
    std::string ChangeWeather();
    std::string EditProperty();
    std::string ClickGrid();
    std::string EnterStep();
    // The hold that began then started one move of the axis at most, and if that was a jog that a node acted
    // on, a stop of the axis followed.
    void ExpectStopped(std::size_t from, char axis, bool jog, const std::string& action);
    void ConnectAgain();

    const Plan run;
    std::mt19937 random;
    Weather weather;
    Watchdog watchdog;
    std::vector<std::size_t> unplugs; // where the test pulled the adapter, as counts of heard requests
    QWidget elsewhere;                // takes the keyboard from the window
    QTimer meanwhile;                 // of the action under way
    std::string clickedMeanwhile;
};

void RandomActions::ClickMeanwhile(int index)
{
    std::seed_seq seed{run.seed, static_cast<unsigned>(index), 1u};
    std::mt19937 own(seed);
    QStringList names = kButtons + QStringList{"btnOpen",    "btnSearch",    "rbtnUnicast", "rbtnBroadcast",
                                               "btnPrgmEnt", "btnStopXaxis", "btnIoStatus"};
    const QString name = names.at(static_cast<int>(own() % names.size()));
    meanwhile.setSingleShot(true);
    meanwhile.disconnect();
    QObject::connect(&meanwhile, &QTimer::timeout, [this, name] {
        // A modal box keeps the user from the window.
        if (QApplication::activeModalWidget())
            return;
        clickedMeanwhile = ", meanwhile click " + name.toStdString();
        Press(name);
    });
    meanwhile.start(static_cast<int>(own() % 400));
}

std::string RandomActions::Act()
{
    const int roll = Roll(100);
    const auto named = [](const char* verb, const QString& name) {
        return verb + (" " + name.toStdString());
    };
    // A user whose window has lost its nodes soon connects it again.
    if (Control<QListWidget>("lbxNodelist")->count() == 0 && Chance(0.2)) {
        if (!Is("btnOpen", "checked"))
            Press("btnOpen");
        Press("btnSearch");
        ShortenReplyWait();
        return "connect again";
    }
    if (roll < 14) {
        const QString name = AnyOf(kButtons);
        Press(name);
        return named("click", name);
    }
    if (roll < 28)
        return Hold();
    if (roll < 32) {
        const QString name =
            AnyOf({"rbtnJog", "rbtnJog", "rbtnContinuous", "rbtnPreset"}) + AnyOf({"Xaxis", "Yaxis"});
        Press(name);
        return named("click", name);
    }
    if (roll < 36) {
        // The preset amount, or speed 5.
        const QString name = AnyOf({"lbeOut", "spnSpd"}) + AnyOf({"Xaxis", "Yaxis"});
        const QString text = AnyOf(kTexts);
        Type(Shown(name), text);
        return named("type", name + " " + text);
    }
    if (roll < 39) {
        auto* combo = qobject_cast<QComboBox*>(Shown("cbxSpdSel" + AnyOf({"Xaxis", "Yaxis"})));
        Choose(combo, Roll(combo->count()));
        return named("choose", combo->objectName() + " " + combo->currentText());
    }
    if (roll < 42) {
        const auto* list = Control<QListWidget>("lbxNodelist");
        if (list->count() == 0)
            return "no node to select";
        const int row = Roll(list->count());
        SelectNodeRow(row);
        return "select node row " + std::to_string(row);
    }
    if (roll < 45) {
        const QString name = AnyOf({"rbtnUnicast", "rbtnBroadcast"});
        Press(name);
        return named("click", name);
    }
    if (roll < 48) {
        Press("btnSearch");
        ShortenReplyWait();
        return "click btnSearch";
    }
    if (roll < 51) {
        Press("btnOpen");
        ShortenReplyWait();
        return "click btnOpen";
    }
    if (roll < 54) {
        QTabBar* tabs = Control<QTabWidget>("pctrlOperation")->tabBar();
        const int tab = Roll(tabs->count());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        return "click tab " + std::to_string(tab);
    }
    if (roll < 58)
        return EditProperty();
    if (roll < 61)
        return ClickGrid();
    if (roll < 64)
        return EnterStep();
    if (roll < 65) {
        const Qt::Key key = Chance(0.5) ? Qt::Key_Delete : Qt::Key_Insert;
        QTest::keyClick(Shown("sgPrgmEdit"), key);
        return key == Qt::Key_Delete ? "press Delete in the grid" : "press Insert in the grid";
    }
    if (roll < 67) {
        const QString name = AnyOf({"menuLanEnglish", "menuLanKorean"});
        Menu(name);
        return named("choose", name);
    }
    if (roll < 69) {
        const bool away = window->isActiveWindow();
        ShowActive(away ? elsewhere : *window);
        return away ? "deactivate the window" : "activate the window";
    }
    if (roll < 70) {
        Press("btnIoStatus");
        return "click btnIoStatus";
    }
    if (roll < 75) {
        const int milliseconds = Roll(400);
        PumpFor(milliseconds);
        return "wait " + std::to_string(milliseconds) + " ms";
    }
    if (roll < 83)
        return ChangeWeather();
    if (roll < 84 && Plugged()) {
        Unplug();
        return "unplug the adapter";
    }
    if (roll < 90 && !Plugged()) {
        line.Plug();
        return "plug the adapter in";
    }
    if (roll < 91 && Plugged()) {
        line.Stall(true);
        const int milliseconds = Roll(600);
        PumpFor(milliseconds);
        // The line may have dropped meanwhile.
        if (Plugged())
            line.Stall(false);
        return "stall the adapter for " + std::to_string(milliseconds) + " ms";
    }
    if (roll < 92) {
        line.SendNoise({0x01, 0x03, 0x02, static_cast<std::uint8_t>(Roll(256))});
        return "noise";
    }
    PumpFor(20);
    return "wait 20 ms";
}

std::string RandomActions::Hold()
{
    const QString name = AnyOf(kHolds);
    const char axis = name.contains("Xaxis") ? 'X' : 'Y';
    // A continuous move goes on after the release.
    const bool jog = name.endsWith("_Bro") || Is(QString("rbtnJog%1axis").arg(axis), "checked");
    const std::size_t from = weather.Count();
    MainOnLine::Hold(name);
    std::string action = "hold " + name.toStdString() + (jog ? "" : " (continuous or preset)");
    action += ", " + WhileHeld();
    if (Chance(0.3)) {
        MoveTo({Roll(window->width()), Roll(window->height())});
        action += ", release elsewhere";
    }
    Release();
    QCoreApplication::processEvents();
    ExpectStopped(from, axis, jog, action);
    return action;
}

// Keys and the line, since the mouse is busy.
std::string RandomActions::WhileHeld()
{
    switch (Roll(10)) {
    case 0:
        ShowActive(elsewhere);
        return "deactivate the window";
    case 1: {
        auto* pages = Control<QTabWidget>("pctrlOperation");
        pages->setCurrentIndex((pages->currentIndex() + 1) % pages->count());
        return "turn the page";
    }
    case 2:
        Control<QAbstractButton>(Is("rbtnUnicast", "checked") ? "rbtnBroadcast" : "rbtnUnicast")->click();
        return "switch the control type";
    case 3:
        Control<QAbstractButton>("btnOpen")->click();
        return "click btnOpen";
    case 4:
        if (!Plugged())
            return "wait";
        Unplug();
        PumpFor(Roll(300));
        return "unplug the adapter";
    case 5:
        QTest::keyClick(Control("lbxNodelist"), Qt::Key_Down);
        return "next node";
    case 6:
        Menu(AnyOf({"menuLanEnglish", "menuLanKorean"}));
        return "switch the language";
    case 7:
        return ChangeWeather();
    default: {
        const int milliseconds = Roll(300);
        PumpFor(milliseconds);
        return "wait " + std::to_string(milliseconds) + " ms";
    }
    }
}

std::string RandomActions::ChangeWeather()
{
    if (Chance(0.3)) {
        weather.Set(-1, 0, 0);
        return "calm line";
    }
    const int trouble = Roll(static_cast<int>(std::size(kTroubles)));
    const double chance = std::array{0.1, 0.3, 1.0}[Roll(3)];
    const int strikes =
        kTroubles[trouble].fault == sim::Fault::Unplug ? 1 : std::array{1, 2, 3, 6, 12}[Roll(5)];
    weather.Set(trouble, chance, strikes);
    return "trouble " + std::to_string(trouble) + " at " + std::to_string(chance) + " for " +
           std::to_string(strikes);
}

std::string RandomActions::EditProperty()
{
    auto* list = Control<TClsValueList>("ValueList");
    if (list->GetCount() == 0)
        return "no property to edit";
    const int row = Roll(list->GetCount());
    list->SetItemIndex(row);
    list->SetFocusEdit();
    if (!Control("FEdit")->isVisible())
        return "property " + std::to_string(row) + " has no edit";
    const QString text = AnyOf(kTexts);
    EditParameter(row, text);
    return "set property " + std::to_string(row) + " to " + text.toStdString();
}

std::string RandomActions::ClickGrid()
{
    auto* grid = qobject_cast<QTableView*>(Shown("sgPrgmEdit"));
    const int step = Roll(grid->model()->rowCount());
    const int column = 1 + Roll(2);
    const Qt::KeyboardModifiers modifiers = Chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier;
    grid->scrollTo(grid->model()->index(step, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      {grid->columnViewportPosition(column) + 5, grid->rowViewportPosition(step) + 5});
    return "click step " + std::to_string(step) + " column " + std::to_string(column) +
           (modifiers ? " with Shift" : "");
}

std::string RandomActions::EnterStep()
{
    const QString axis = AnyOf({"Xaxis", "Yaxis"});
    auto* command = qobject_cast<QComboBox*>(Shown("cbxCmd" + axis));
    if (command->count() > 0 && Chance(0.7))
        Choose(command, Roll(command->count()));
    const QString text = AnyOf(kTexts);
    if (Chance(0.5))
        Type(Shown("ebxData1" + axis), text);
    Press("btnPrgmEnt");
    return "enter " + command->currentText().toStdString() + " " + text.toStdString() + " on " +
           axis.toStdString();
}

void RandomActions::ExpectStopped(std::size_t from, char axis, bool jog, const std::string& action)
{
    const std::vector<Heard> heard = weather.Since(from);
    const auto isCommand = [](const sim::Frame& frame, int op) {
        return (frame.Function() == 0x06 || frame.Function() == 0x86) && frame.Address() == 0 &&
               frame.Operand() >> 8 == op;
    };
    const int driveBits = axis == 'X' ? 0x30 : 0x03;
    const int stopBit = axis == 'X' ? 1 : 2;

    std::optional<std::size_t> drive;
    int drives = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (!isCommand(heard[i].frame, 0x01) || !(heard[i].frame.Operand() & driveBits))
            continue;
        ++drives;
        if (heard[i].Acted())
            drive = i;
    }
    // One press starts one move, which the link tries three times at most.
    EXPECT_LE(drives, 3) << "seed " << run.seed << ": \"" << action << "\"";
    if (!drive || !jog)
        return;
    const int slave = heard[*drive].frame.Slave();
    bool stopped = false;
    bool unplugged = std::ranges::any_of(unplugs, [&](std::size_t at) { return at > from + *drive; });
    for (std::size_t i = *drive + 1; i < heard.size(); ++i) {
        const sim::Frame& frame = heard[i].frame;
        const bool toIt = frame.Slave() == slave || frame.Slave() == 128;
        const bool emergency = frame.Function() == 0x85 && frame.Address() == 11;
        stopped |= toIt && ((isCommand(frame, 0x05) && frame.Operand() & stopBit) || emergency);
        unplugged |= heard[i].fault == sim::Fault::Unplug;
    }
    std::string frames;
    for (const Heard& each : heard)
        frames += "\n  " + each.frame.Text() + (each.Acted() ? "" : " (not acted on)");
    EXPECT_TRUE(stopped || unplugged)
        << "seed " << run.seed << ": no stop of " << axis << " after \"" << action << "\"; heard:" << frames;
}

void RandomActions::ConnectAgain()
{
    weather.Set(-1, 0, 0);
    if (Plugged())
        line.Stall(false);
    line.Plug();
    ShowActive(*window);
    if (Is("btnOpen", "checked"))
        Press("btnOpen");
    OpenAndSearch();
    if (Is("rbtnBroadcast", "checked"))
        Press("rbtnUnicast");
    EXPECT_EQ(Control<QListWidget>("lbxNodelist")->count(), 2);
    EXPECT_GE(Control<QListWidget>("lbxNodelist")->currentRow(), 0);
    AwaitStatus();
}

TEST_P(RandomActions, LeaveNoJogRunningAndTheWindowConnectsAgain)
{
    std::printf("Seed %u, %d actions (ZRK_RANDOM_SEED and ZRK_RANDOM_ACTIONS change the first run)\n",
                run.seed, run.actions);
    Start();
    OpenAndSearch();
    ShortenReplyWait();
    for (int index = 0; index < run.actions && !HasFailure(); ++index) {
        watchdog.Begin("action " + std::to_string(index));
        // So that each action chooses alike in every run with the seed, whatever the ones before met.
        std::seed_seq actionSeed{run.seed, static_cast<unsigned>(index)};
        random.seed(actionSeed);
        // As a desktop would, it gives the keyboard to a window when the one that had it closes.
        if (!QApplication::activeWindow())
            ShowActive(*window);
        clickedMeanwhile.clear();
        if (Chance(0.3))
            ClickMeanwhile(index);
        const std::string action = Act() + clickedMeanwhile;
        meanwhile.stop();
        const int nodes = Control<QListWidget>("lbxNodelist")->count();
        std::printf("%4d %s [%s, %d nodes]\n", index, action.c_str(),
                    Is("btnOpen", "checked") ? "open" : "closed", nodes);
        std::fflush(stdout);
    }
    watchdog.Begin("connecting again");
    ConnectAgain();
    std::printf("%zu message boxes\n", boxes.Take().size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActions, testing::Range(0, static_cast<int>(std::size(kRuns))));

} // namespace
