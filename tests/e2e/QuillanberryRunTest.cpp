// Quillanberry as built, on a display of its own, used with the mouse and keyboard against a simulated
// line, with the program's own pauses. Each step says what the node must hear; the run checks that it heard
// exactly those writes, in that order, and what the program left in its settings.

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Screen.h"
#include "tests/support/Support.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr const char* kProgram = "Quillanberry";

class QuillanberryRun : public testing::Test {
protected:
    struct Step {
        const char* name;
        std::function<void()> act;
        Texts writes; // all that the node hears but reads, in this order
    };

    QuillanberryRun()
    {
        line.AddNode(1, "ZRK-4TQK-USB");
        // A copy of all that is shipped, as a user would unpack it: the program keeps its settings beside it.
        const QDir shipped(PROGRAMS_FOLDER);
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), folder.filePath(file));
        QDir(folder.path()).mkdir("Data");
        WriteFile("config.ini",
                  "; Left by hand\n[Quillanberry]\nType=USB/RS-232C\nPort=" + line.Path() + '\n');

        QProcessEnvironment environment = desktop.Environment();
        environment.insert("ZRK_EXTRA_PORTS", QString::fromStdString(line.Path()));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(folder.filePath(kProgram), {});
    }

    ~QuillanberryRun() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void Run(const std::vector<Step>& steps)
    {
        Texts expected;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const std::size_t before = heard.size();
            try {
                step.act();
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
            const std::size_t after = before + step.writes.size();
            EXPECT_TRUE(WaitUntil([&] { return Writes().size() >= after; }));
            expected.insert(expected.end(), step.writes.begin(), step.writes.end());
            EXPECT_EQ(heard, expected);
            ASSERT_FALSE(HasFailure()) << Condition();
        }
    }

    std::string Condition()
    {
        // The state follows the process only when asked to look.
        program.waitForFinished(0);
        if (program.state() != QProcess::NotRunning)
            return "What the screen showed:\n" + screen.Outline();
        return "The program has ended" + (program.exitStatus() == QProcess::CrashExit
                                              ? std::string(" with a crash")
                                              : " with " + std::to_string(program.exitCode()));
    }

    // The writes since the start, as "01 06 00 00 05 01"; reads come and go with the status display.
    const Texts& Writes()
    {
        for (std::string& frame : line.TakeFrameTexts()) {
            if (frame.substr(3, 2) > "04")
                heard.push_back(std::move(frame));
        }
        return heard;
    }

    bool Heard(int function, int address)
    {
        return std::ranges::any_of(line.Frames(), [&](const sim::Frame& frame) {
            return frame.Function() == function && frame.Address() == address;
        });
    }

    static bool IsActive(const Screen& program, const QString& window)
    {
        const auto frame = program.Showing({"frame", window});
        return frame && frame->active;
    }

    void WriteFile(const char* name, const std::string& content) const
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.c_str());
    }

    std::string ReadFile(const char* name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(none)";
    }

    Desktop desktop;
    sim::Line line;
    QTemporaryDir folder;
    QProcess program;
    Screen screen{kProgram};
    Screen porvane{"Porvane"};
    Texts heard;
};

// What a download of all of node 1 writes after the edits below: the speed multiplier of 2 and step 6.
Texts DownloadOfTheEditedNode()
{
    // X's parameters, with the speed multiplier of 2, then Y's.
    const std::string xParameters =
        "01 10 04 4E 00 12 24 00 02 01 90 01 90 00 64 01 F4 03 E8 07 D0 0F A0 00 0A "
        "00 64 03 E8 00 7F FF FF 00 80 00 00 00 64 00 01 00 01";
    const std::string yParameters =
        "01 10 04 60 00 14 28 00 01 01 90 01 90 00 64 01 F4 03 E8 07 D0 0F A0 00 0A "
        "00 64 03 E8 00 7F FF FF 00 80 00 00 00 64 00 01 00 01 03 E8 03 E8";
    Texts frames = {
        "01 10 03 E8 00 02 04 00 00 00 00",
        "01 10 04 1C 00 05 0A 01 05 00 64 07 D0 00 00 00 00",
        "01 10 04 21 00 05 0A 01 05 00 64 07 D0 00 00 00 00",
        xParameters,
        yParameters,
    };
    // The program goes in blocks of 8, 8 and 9 steps, X's from register 50 and Y's from 450.
    const std::string blocks[] = {
        "01 10 00 32 00 10 20", "01 10 00 42 00 10 20", "01 10 00 52 00 12 24", "01 10 00 64 00 10 20",
        "01 10 00 74 00 10 20", "01 10 00 84 00 12 24", "01 10 00 96 00 10 20", "01 10 00 A6 00 10 20",
        "01 10 00 B6 00 12 24", "01 10 00 C8 00 10 20", "01 10 00 D8 00 10 20", "01 10 00 E8 00 12 24",
        "01 10 00 FA 00 10 20", "01 10 01 0A 00 10 20", "01 10 01 1A 00 12 24", "01 10 01 2C 00 10 20",
        "01 10 01 3C 00 10 20", "01 10 01 4C 00 12 24", "01 10 01 5E 00 10 20", "01 10 01 6E 00 10 20",
        "01 10 01 7E 00 12 24", "01 10 01 90 00 10 20", "01 10 01 A0 00 10 20", "01 10 01 B0 00 12 24",
        "01 10 01 C2 00 10 20", "01 10 01 D2 00 10 20", "01 10 01 E2 00 12 24", "01 10 01 F4 00 10 20",
        "01 10 02 04 00 10 20", "01 10 02 14 00 12 24", "01 10 02 26 00 10 20", "01 10 02 36 00 10 20",
        "01 10 02 46 00 12 24", "01 10 02 58 00 10 20", "01 10 02 68 00 10 20", "01 10 02 78 00 12 24",
        "01 10 02 8A 00 10 20", "01 10 02 9A 00 10 20", "01 10 02 AA 00 12 24", "01 10 02 BC 00 10 20",
        "01 10 02 CC 00 10 20", "01 10 02 DC 00 12 24", "01 10 02 EE 00 10 20", "01 10 02 FE 00 10 20",
        "01 10 03 0E 00 12 24", "01 10 03 20 00 10 20", "01 10 03 30 00 10 20", "01 10 03 40 00 12 24",
    };
    const std::string empty = " FF FF FF FF"; // a step, as the node reads it
    std::string empty8;
    for (int step = 0; step < 8; ++step)
        empty8 += empty;
    // Steps 0 to 5 empty, step 6 "TIM T[250]", step 7 empty.
    const std::string withStep6 = empty8.substr(0, 6 * empty.size()) + " 09 00 00 FA" + empty;
    for (const std::string& block : blocks) {
        const bool holdsStep6 = block == "01 10 00 32 00 10 20" || block == "01 10 01 C2 00 10 20";
        frames.push_back(block + (holdsStep6 ? withStep6 : empty8) + (block.ends_with("24") ? empty : ""));
    }
    return frames;
}

TEST_F(QuillanberryRun, FromOpeningThePortToExit)
{
    Run({
        {"open the port",
         [this] {
             screen.Click({"check box", "COM OPEN"});
             screen.Find({"check box", "COM CLOSE"});
         },
         {}},
        {"search",
         [this] {
             screen.Click({"push button", "Search..."});
             screen.Find({"list item", "Node 1"});
             // The status display reads the node's state once it has been loaded.
             ASSERT_TRUE(WaitUntil([&] { return Heard(4, 1014); }));
         },
         {}},
        {"jog",
         [this] {
             screen.Click({"page tab", "Manual"});
             Screen::Press(screen.Find({"push button", "CW(╋)"}).place.center());
             EXPECT_TRUE(WaitUntil([&] { return std::ranges::count(Writes(), "01 06 00 00 01 20"); }));
             Screen::Release();
         },
         {"01 06 00 00 04 10", "01 06 00 00 01 20", "01 06 00 00 05 01"}},
        {"change a parameter",
         [this] {
             // The list draws its rows itself, each 18 pixels high; the editor moves to the row clicked.
             const QRect list = screen.Find({"filler", std::nullopt, " Property"}).place;
             const int row = 12;
             screen.Click({list.left() + list.width() * 3 / 4, list.top() + row * 18 + 9});
             ASSERT_TRUE(screen.Await([&] {
                 const auto editor = screen.Showing({"text", std::nullopt, " Property"});
                 return editor && editor->place.top() == list.top() + row * 18 + 2;
             }));
             Screen::Keys("ctrl+a");
             Screen::Type("2");
             Screen::Keys("Return");
         },
         {"01 06 04 4E 00 02", "01 06 00 00 0D 01"}},
        {"enter a program step",
         [this] {
             screen.Click({"page tab", "Program"});
             screen.Click({"table cell", "6"});
             for (const char* axis : {"X", "Y"}) {
                 screen.Click({"combo box", std::nullopt, axis});
                 screen.Click({"list item", "TIM"});
                 screen.Find({"combo box", "TIM", axis});
                 screen.Replace({"text", std::nullopt, axis}, "250");
             }
             screen.Click({"push button", "Enter"});
             // Both axes' cells show the step as it was read back.
             screen.Find({"table cell", "TIM T[250]", std::nullopt, 1});
         },
         {"01 10 00 3E 00 02 04 09 00 00 FA", "01 10 01 CE 00 02 04 09 00 00 FA"}},
        {"save the node and download the file",
         [this] {
             screen.Menu({"File", "Download"});
             screen.Click({"radio button", "Node"});
             // The dialog offers the node's name in the folder for data files.
             screen.Click({"push button", "Save"});
             screen.Find({"dialog", "Save As"});
             Screen::Keys("Return");
             const QString saved = folder.filePath("Data/Node 1.dat");
             ASSERT_TRUE(WaitUntil([&] { return QFile::exists(saved); }));

             screen.Click({"radio button", "File"});
             screen.Click({"push button", "Open"});
             screen.Find({"dialog", "Open"});
             Screen::Type("Node 1.dat");
             Screen::Keys("Return");
             screen.Find({"label", "File - " + saved});

             // The tick box is at the start of the item.
             const Look target{"list item", "Node 1", " Download List"};
             const QRect item = screen.Find(target).place;
             Screen::Click({item.left() + item.height() / 2, item.center().y()});
             ASSERT_TRUE(screen.Await([&] { return screen.Find(target).checked; }));
             screen.Click({"push button", "Download"});
             // 53 requests, each with its pause.
             screen.Find({"label", "Download completed successfully."}, 3);
             screen.Click({"push button", "OK"});
             screen.Click({"push button", "Close"});
         },
         DownloadOfTheEditedNode()},
        {"start Porvane from the menu",
         [this] {
             screen.Menu({"Com Port", "Test"});
             ASSERT_TRUE(porvane.Await([&] { return IsActive(porvane, "Porvane"); }));
         },
         {}},
        {"raise Porvane from the menu",
         [this] {
             // The status bar is wider than the test tool, so one of its ends shows.
             const QRect tool = porvane.Find({"frame", "Porvane"}).place;
             const QRect bar = screen.Find({"status bar"}).place;
             const QPoint left(bar.left() + 4, bar.center().y());
             Screen::Click(tool.contains(left) ? QPoint(bar.right() - 24, bar.center().y()) : left);
             ASSERT_TRUE(screen.Await([&] { return IsActive(screen, kProgram); }));

             screen.Menu({"Com Port", "Test"});
             ASSERT_TRUE(porvane.Await([&] { return IsActive(porvane, "Porvane"); }));
             EXPECT_EQ(porvane.Instances(), 1);
             // Closed as any window is, through the window manager.
             Screen::Keys("alt+F4");
             ASSERT_TRUE(porvane.Await([&] { return porvane.Instances() == 0; }));
         },
         {}},
        {"exit",
         [this] {
             screen.Menu({"File", "Exit"});
             ASSERT_TRUE(program.waitForFinished(20'000));
             EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
             EXPECT_EQ(program.exitCode(), 0);
             // What was there stays; each program adds its own settings.
             const std::string settings[] = {
                 "; Left by hand", "[Quillanberry]",   "Type=USB/RS-232C", "Port=" + line.Path(),
                 "Baudrate=9600",  "Language=English", "[Porvane]",        "Port=COM1",
                 "Baudrate=9600",  "ResTimeout=1000",  "PollTimeout=100",  "Language=English",
             };
             std::string expected;
             for (const std::string& setting : settings)
                 expected += setting + '\n';
             EXPECT_EQ(ReadFile("config.ini"), expected);
         },
         {}},
    });
}

} // namespace
