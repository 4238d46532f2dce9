// File > Download: data files and downloads to simulated nodes, through the window.

#include "download/FormDownload.h"
#include "tests/download/SampleNode.h"
#include "tests/main/MainOnLine.h"
#include "ui/ClsValueList.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

constexpr const char* kCompleted = "Download completed successfully.";
constexpr const char* kNotSupported = "[Error] This file is not supported.";

// The registers that a download writes.
constexpr std::pair<int, int> kWrittenRuns[] = {{50, 850}, {1000, 1002}, {1052, 1062}, {1102, 1140}};

class Download : public MainOnLine {
protected:
    // Opens the window, runs the steps in it and closes it.
    void InWindow(const std::function<void()>& steps)
    {
        bool ran = false;
        WhenDialogOpens("frmDownload", [&](QDialog& opened) {
            dialog = &opened;
            steps();
            Click(In("btnClose"));
            dialog = nullptr;
            ran = true;
        });
        Menu("menuFileDownload");
        EXPECT_TRUE(ran);
    }

    QWidget* In(const QString& name) const { return Find(*dialog, name); }

    void ChooseFile(const QString& button, const QString& fileDialog, const QString& path) const
    {
        WhenDialogOpens(fileDialog, [path](QDialog& chooser) {
            static_cast<QFileDialog&>(chooser).selectFile(path);
            chooser.accept();
        });
        Click(In(button));
    }
    void Open(const QString& path) const { ChooseFile("btnOpen", "dlgOpen", path); }
    void Save(const QString& path) const { ChooseFile("btnSave", "dlgSave", path); }

    void Tick(int nodeId) const
    {
        auto* list = Find<QListWidget>(*dialog, "ckbxDownList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(nodeId - 1)).center());
    }
    void ChooseNode(int index) const { Choose(Find<QComboBox>(*dialog, "cbxNodeList"), index); }

    QString Row(const QString& list, int row) const
    {
        const TPropValue& value = *Find<TClsValueList>(*dialog, list)->GetItem(row);
        return value.Options ? QString::number(value.OptionIndex) : value.ValueText;
    }

    std::vector<std::uint16_t> Written(int nodeId)
    {
        return line.WithNode(nodeId, [](const sim::Node& node) {
            std::vector<std::uint16_t> registers;
            for (const auto& [first, end] : kWrittenRuns)
                registers.insert(registers.end(), node.holding.begin() + first, node.holding.begin() + end);
            return registers;
        });
    }

    void UseSample(int nodeId)
    {
        line.WithNode(nodeId, [](sim::Node& node) { node.holding = sample::Node(); });
    }

    QDialog* dialog = nullptr;
};

TEST_F(Download, ANodeSavedAndOpenedGoesToTwoOthersAsItWas)
{
    AddNodes({1, 2, 3});
    UseSample(1);
    Connect({1, 2, 3});
    const QString path = folder.filePath("Node 1.dat");
    Texts sourceRows;
    InWindow([&] {
        Click(In("rbtnNode"));
        sourceRows = ProgramRows("sgNodePrgm");
        Save(folder.filePath("Node 1"));
        Click(In("rbtnFile"));
        Open(path);
        EXPECT_EQ(Find<QLabel>(*dialog, "lbFile")->text(), "File - " + path);
        EXPECT_EQ(ProgramRows("sgFilePrgm"), sourceRows);
        EXPECT_EQ(Row("FileValueList", 12), "300");
        EXPECT_EQ(Row("FileValueList", 27), "1000");
        Tick(2);
        Tick(3);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts({kCompleted}));

        // The node side shows what the nodes now hold.
        Click(In("rbtnNode"));
        ChooseNode(2);
        EXPECT_EQ(ProgramRows("sgNodePrgm"), sourceRows);
        EXPECT_EQ(Row("NodeValueList", 72), "10");
    });
    EXPECT_EQ(sourceRows[0], "ABS P[5] S[2] T[1] E[1] B[1] | ABS P[-25.0] S[3] T[0] E[1]");
    EXPECT_EQ(sourceRows[4], "CID R[13] F[0] S[1] T[1] E[0] | ");
    EXPECT_EQ(Written(2), Written(1));
    EXPECT_EQ(Written(3), Written(1));

    // So does the main window.
    SelectNodeRow(2);
    EXPECT_EQ(CellText("sgPrgmEdit", 6, 1), "FID CX[2] CY[-60.0] EX[2] EY[-80.0] F[0] S[4] T[3] E[1]");
}

TEST_F(Download, AllOfANodeTakes53Requests)
{
    Connect({1, 2});
    InWindow([&] {
        Click(In("rbtnNode"));
        Tick(2);
        RecordedPauses pauses(&line);
        Click(In("btnDownload"));
        EXPECT_EQ(pauses.Take(), std::vector<int>(53, 100));
    });
    EXPECT_EQ(boxes.Take(), Texts({kCompleted}));
    const Texts writes = Writes();
    // Polling goes on afterwards.
    AwaitStatus();
    ASSERT_EQ(writes.size(), 53U);
    // The long frames are split into pieces that read as registers.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    EXPECT_EQ(Texts(writes.begin(), writes.begin() + 5),
              Texts({
                  "02 10 03 E8 00 02 04 00 00 00 00",
                  "02 10 04 1C 00 05 0A 01 05 00 64 07 D0 00 00 00 00",
                  "02 10 04 21 00 05 0A 01 05 00 64 07 D0 00 00 00 00",
                  "02 10 04 4E 00 12 24 00 01 01 90 01 90 00 64 01 F4 03 E8 07 D0 0F A0 00 0A 00 64 03 E8 00 "
                  "7F FF FF "
                  "00 80 00 00 00 64 00 01 00 01",
                  "02 10 04 60 00 14 28 00 01 01 90 01 90 00 64 01 F4 03 E8 07 D0 0F A0 00 0A 00 64 03 E8 00 "
                  "7F FF FF "
                  "00 80 00 00 00 64 00 01 00 01 03 E8 03 E8",
              }));
    // NOLINTEND(bugprone-suspicious-missing-comma)
    // The program is empty: the words are all ones.
    const Texts programHeads = {
        "02 10 00 32 00 10 20", "02 10 00 42 00 10 20", "02 10 00 52 00 12 24", "02 10 00 64 00 10 20",
        "02 10 00 74 00 10 20", "02 10 00 84 00 12 24", "02 10 00 96 00 10 20", "02 10 00 A6 00 10 20",
        "02 10 00 B6 00 12 24", "02 10 00 C8 00 10 20", "02 10 00 D8 00 10 20", "02 10 00 E8 00 12 24",
        "02 10 00 FA 00 10 20", "02 10 01 0A 00 10 20", "02 10 01 1A 00 12 24", "02 10 01 2C 00 10 20",
        "02 10 01 3C 00 10 20", "02 10 01 4C 00 12 24", "02 10 01 5E 00 10 20", "02 10 01 6E 00 10 20",
        "02 10 01 7E 00 12 24", "02 10 01 90 00 10 20", "02 10 01 A0 00 10 20", "02 10 01 B0 00 12 24",
        "02 10 01 C2 00 10 20", "02 10 01 D2 00 10 20", "02 10 01 E2 00 12 24", "02 10 01 F4 00 10 20",
        "02 10 02 04 00 10 20", "02 10 02 14 00 12 24", "02 10 02 26 00 10 20", "02 10 02 36 00 10 20",
        "02 10 02 46 00 12 24", "02 10 02 58 00 10 20", "02 10 02 68 00 10 20", "02 10 02 78 00 12 24",
        "02 10 02 8A 00 10 20", "02 10 02 9A 00 10 20", "02 10 02 AA 00 12 24", "02 10 02 BC 00 10 20",
        "02 10 02 CC 00 10 20", "02 10 02 DC 00 12 24", "02 10 02 EE 00 10 20", "02 10 02 FE 00 10 20",
        "02 10 03 0E 00 12 24", "02 10 03 20 00 10 20", "02 10 03 30 00 10 20", "02 10 03 40 00 12 24",
    };
    const std::string allOnes8 =
        " FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
        "FF FF FF";
    for (std::size_t at = 0; at < programHeads.size(); ++at) {
        const bool nineSteps = programHeads[at].ends_with("24");
        EXPECT_EQ(writes[5 + at], programHeads[at] + allOnes8 + (nineSteps ? " FF FF FF FF" : "")) << at;
    }
}

TEST_F(Download, ASilentNodeIsNamedAndKeepsItsOldSettingsInMemory)
{
    AddNodes({1, 2, 3});
    UseSample(1);
    line.Misbehave({.fault = sim::Fault::Silence, .when = [](const sim::Frame& frame) {
                        return frame.Slave() == 2 && frame.Function() == 16;
                    }});
    Connect({1, 2, 3});
    const auto before = Written(2);
    InWindow([&] {
        window->Link().Timeout = 100;
        Click(In("rbtnNode"));
        Click(In("rbtnProperty"));
        Tick(2);
        Tick(3);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts({"The download error occurs. -> Node 2"}));
        ChooseNode(1);
        EXPECT_EQ(Row("NodeValueList", 27), "1");
        ChooseNode(2);
        EXPECT_EQ(Row("NodeValueList", 27), "1000");
        EXPECT_EQ(Row("NodeValueList", 12), "300");
    });
    EXPECT_EQ(Written(2), before);
    const auto settings = [](std::vector<std::uint16_t> registers) {
        return std::vector(registers.end() - 50, registers.end());
    };
    EXPECT_EQ(settings(Written(3)), settings(Written(1)));
    EXPECT_NE(Written(3), Written(1)) << "the program was sent too";
}

// The node that is being written is finished; the others are named as not written.
TEST_F(Download, CancelWithANodeThatAnswersAtOnceEndsThePassAfterThatNode)
{
    Connect({1, 2, 3});
    InWindow([&] {
        Click(In("rbtnNode"));
        Click(In("rbtnProgram"));
        Tick(2);
        Tick(3);
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"Cancel", [&] { Click(In("btnCancel")); }},
            {"Escape", [&] { QTest::keyClick(dialog, Qt::Key_Escape); }},
            {"close box", [&] { dialog->close(); }},
        };
        for (const auto& [way, cancel] : ways) {
            // Taken in the first reply wait.
            QTimer::singleShot(0, dialog, cancel);
            Click(In("btnDownload"));
            EXPECT_EQ(boxes.Take(), Texts({"The download error occurs. -> Node 3"})) << way;
            const Texts writes = Writes();
            EXPECT_EQ(writes.size(), 48U) << way;
            EXPECT_THAT(writes, testing::Each(testing::StartsWith("02 10 "))) << way;
            EXPECT_TRUE(dialog->isVisible()) << way;
        }
        // A cancel between passes is forgotten.
        Click(In("btnCancel"));
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts({kCompleted}));
        EXPECT_EQ(Writes().size(), 96U);
    });
}

TEST_F(Download, NothingIsSentUntilThereIsASourceAndAnotherTarget)
{
    Connect({2, 5});
    InWindow([&] {
        EXPECT_EQ(TextOf("cbxNodeList"), "Node 2");
        EXPECT_EQ(Find<QComboBox>(*dialog, "cbxNodeList")->count(), 2);
        const auto* list = Find<QListWidget>(*dialog, "ckbxDownList");
        Texts enabled;
        for (int entry = 0; entry < list->count(); ++entry) {
            if (list->item(entry)->flags().testFlag(Qt::ItemIsEnabled))
                enabled.push_back(list->item(entry)->text().toStdString());
        }
        EXPECT_EQ(enabled, Texts({"Node 2", "Node 5"}));

        Click(In("btnDownload"));
        Tick(3);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts());
        Tick(5);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts({"Choose the file."}));
        Click(In("rbtnNode"));
        Tick(5);
        Tick(2);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts());

        // The source ticked with another: both are written.
        Click(In("rbtnProperty"));
        Tick(5);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(), Texts({kCompleted}));
        const Texts writes = Writes();
        ASSERT_EQ(writes.size(), 10U);
        EXPECT_EQ(writes[0].substr(0, 2) + writes[5].substr(0, 2), "0205");

        // The property lists only show.
        auto* rows = Find<TClsValueList>(*dialog, "NodeValueList");
        rows->SetItemIndex(13);
        rows->SetFocusEdit();
        Type(Find(*rows, "FEdit"), "77");
        QTest::keyClick(Find(*rows, "FEdit"), Qt::Key_Return);
        EXPECT_EQ(Row("NodeValueList", 13), "1000");

        // The file side has nothing to show until a file is opened.
        Click(In("rbtnFile"));
        EXPECT_FALSE(Find<TClsValueList>(*dialog, "FileValueList")->GetItem(13)->Enabled);
        EXPECT_THAT(ProgramRows("sgFilePrgm"), testing::Each(" | "));
    });
    EXPECT_EQ(Writes(), Texts());
}

TEST_F(Download, AFileThatIsRefusedLeavesTheOneBeforeAndSendsNothing)
{
    AddNodes({1, 2});
    UseSample(1);
    Connect({1, 2});
    const QString good = folder.filePath("good.dat");
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    QByteArray saved;
    InWindow([&] {
        Click(In("rbtnNode"));
        Save(good);
        QFile file(good);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        saved = file.readAll();

        // Saving over it asks first, once.
        boxes.Answer(QMessageBox::No);
        Save(folder.filePath("good"));
        EXPECT_EQ(boxes.Take(),
                  Texts({"Caution: \"" + good.toStdString() + "\" already exists, do you want to use it?"}));
        Click(In("rbtnFile"));
        Open(good);
        const Texts shown = ProgramRows("sgFilePrgm");

        const std::pair<QString, std::string> refused[] = {
            {write("deep.dat", QByteArray("<a>").repeated(200'000) + QByteArray("</a>").repeated(200'000)),
             kNotSupported},
            {write("jump.dat", QByteArray(saved).replace("JMP R[250]", "JMP R[300]")), kNotSupported},
            {write("timer.dat", QByteArray(saved).replace("TIM T[1]", "TIM T[1.5]")),
             "'1.5' is not a valid integer value"},
        };
        for (const auto& [path, message] : refused) {
            Open(path);
            EXPECT_EQ(boxes.Take(), Texts({message})) << path.toStdString();
            EXPECT_EQ(Find<QLabel>(*dialog, "lbFile")->text(), "File - " + good);
            EXPECT_EQ(ProgramRows("sgFilePrgm"), shown);
        }

        // The one step whose word is all ones.
        Open(write("empty.dat", QByteArray(saved).replace("ABS P[25165.82] S[1] T[0] E[0] B[0]",
                                                          "ABS P[-0.003] S[4] T[3] E[1] B[1]")));
        Tick(2);
        Click(In("btnDownload"));
        EXPECT_EQ(boxes.Take(),
                  Texts({"[Error] This step cannot be stored: the node would read it as empty."}));
    });
    EXPECT_EQ(Writes(), Texts());
}
} // namespace
