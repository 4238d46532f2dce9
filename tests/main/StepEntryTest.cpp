// The step editor's fields, and Enter.

#include "tests/main/EditorOnLine.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const std::string kNextRowQuestion = "Warning: Next row's data will be deleted, Continue?";

class Entry : public EditorOnLine {
protected:
    // The enabled fields of a row, as "1 Position=1000", with "/4" for a list of four.
    std::string Fields(const QString& axis) const
    {
        QStringList fields;
        for (int number = 1; number <= (axis == "X" ? 6 : 5); ++number) {
            const QString name = "Data" + QString::number(number) + axis + "axis";
            const QString input = (number <= 2 ? "ebx" : "cbx") + name;
            const QString content = QString::fromStdString(TextOf("lb" + name) + '=' + TextOf(input));
            const QString items = number <= 2 ? "" : '/' + Control(input)->property("count").toString();
            if (Is(input, "enabled"))
                fields.append(QString::number(number) + u' ' + content + items);
            else
                EXPECT_EQ(content, "=") << input.toStdString();
        }
        return fields.join(", ").toStdString();
    }

    void SetScale(int address, std::uint16_t numerator, std::uint16_t denominator)
    {
        line.WithNode(1, [&](sim::Node& node) {
            node.holding[address] = numerator;
            node.holding[address + 1] = denominator;
        });
    }
};

TEST_F(Entry, EachCommandLaysOutItsFields)
{
    Connect();
    const std::string move = "1 Position=1000, 3 Speed=1/4, 4 Timer=0/4, 5 E.P=0/2";
    const std::string arc = "1 Center Position=1000, 2 End Position=1000";
    const std::string choices = ", 3 F.L.S=0/2, 4 Speed=1/4, 5 Timer=0/4, 6 E.P=0/2";
    const struct {
        const char* command;
        std::string x;
        std::optional<std::string> y = std::nullopt; // if it differs
    } cases[] = {
        {"ABS", move + ", 6 Both=0/2", move},
        {"HOM", "3 E.P=0/2, 4 Both=0/2", "3 E.P=0/2"},
        {"LID", "1 End Position=1000" + choices, "1 End Position=1000"},
        {"CID", "1 Radius=1000" + choices, ""},
        {"RID", arc + choices, arc},
        {"TIM", "1 On Time=100"},
        {"JMP", "1 Step No.=0"},
        {"REP", "1 Repeat Count=10"},
        {"ICJ", "1 Step No.=0, 3 I.P No.=0/15"},
        {"IRD", "3 I.P No.=0/15"},
        {"OPC", "3 O.P No.=0/4, 4 On/Off=0/2"},
        {"OPT", "1 On Time=100, 3 O.P No.=0/4, 4 Next Step=0/2"},
        {"END", ""},
    };
    for (const auto& [command, x, y] : cases) {
        SCOPED_TRACE(command);
        Fill('X', command);
        const bool interpolates = QString(command).endsWith("ID");
        EXPECT_EQ(Is("cbxCmdYaxis", "enabled"), !interpolates);
        if (!interpolates)
            Fill('Y', command);
        EXPECT_EQ(Fields("X"), x);
        EXPECT_EQ(Fields("Y"), y.value_or(x));
        EXPECT_EQ(TextOf("cbxCmdYaxis"), interpolates ? "" : command);
    }

    line.WithNode(1, [](sim::Node& node) { node.model = "ZRK-4TQW-USB"; });
    EXPECT_EQ(Control<QComboBox>("cbxCmdXaxis")->count(), 17);
    Reconnect();
    EXPECT_EQ(Control<QComboBox>("cbxCmdXaxis")->count(), 13);
}

TEST_F(Entry, AnInterpolationCommandHoldsTheYRowUntilAnotherXCommandIsChosen)
{
    Store(3, {kLine});
    Connect();
    Fill('Y', "OPT 1=7");
    Fill('X', "ABS");
    EXPECT_EQ(Fields("Y"), "1 On Time=7, 3 O.P No.=0/4, 4 Next Step=0/2");
    Fill('X', "FID");
    EXPECT_EQ(Fields("Y"), "1 Center Position=1000, 2 End Position=1000");
    EXPECT_EQ(TextOf("cbxCmdYaxis") + EnabledOf("cbxCmdYaxis"), "");
    Fill('X', "TIM");
    EXPECT_EQ(Fields("Y"), "");
    EXPECT_EQ(TextOf("cbxCmdYaxis") + EnabledOf("cbxCmdYaxis"), "cbxCmdYaxis");

    // An empty step shown after an interpolation step leaves the Y row to the next X command.
    GoTo(3);
    EXPECT_EQ(Fields("Y"), "1 End Position=6");
    GoTo(4);
    Fill('Y', "REP");
    Fill('X', "NOP");
    EXPECT_EQ(Fields("Y"), "");
    Fill('Y', "REP");
    Fill('X', "END");
    EXPECT_EQ(Fields("Y"), "1 Repeat Count=10");
}

TEST_F(Entry, EveryCommandReachesTheNodeAndComesBackUnchanged)
{
    SetScale(1136, 10, 1);
    Connect();
    const struct {
        const char* x;
        const char* y;
        const char* text;
        std::vector<Words> words; // without the deceleration points
    } cases[] = {
        {"ABS 1=-2 3=2 4=1 5=1 6=1",
         "ABS 1=12.34 3=4",
         "ABS P[-2] S[2] T[1] E[1] B[1] | ABS P[12.3] S[4] T[0] E[0]",
         {{0xEBFFFFFE, 0xC700007B}}},
        {"INC 1=8388607 6=1",
         "HOM 3=1",
         "INC P[8388607] S[1] T[0] E[0] B[1] | HOM E[1]",
         {{0xC07FFFFF, 0x21000000}}},
        {"HOM 4=1", "INC 4=3", "HOM E[0] B[1] | INC P[1000.0] S[1] T[3] E[0]", {{0x11000000, 0x98002710}}},
        {"LID 1=5 y1=-0.1 3=1 4=3 5=2 6=1",
         "",
         "LID EX[5] EY[-0.1] F[1] S[3] T[2] E[1] | ",
         {{0x7A000005, 0x10FFFFFF}}},
        {"CID 4=2",
         "",
         "CID R[1000] F[0] S[2] T[0] E[0] | ",
         {{0x410003E8, 0x20FFFFFF}, {0x40000000, 0x70000000}}},
        {"FID y1=0 2=2000 y2=0",
         "",
         "FID CX[1000] CY[0.0] EX[2000] EY[0.0] F[0] S[1] T[0] E[0] | ",
         {{0x400003E8, 0x30000000}, {0x400007D0, 0x40000000}, {0x40000000, 0x80000000}}},
        {"RID 1=0 y1=100 2=1000 y2=100",
         "",
         "RID CX[0] CY[100.0] EX[1000] EY[100.0] F[0] S[1] T[0] E[0] | ",
         {{0x40000000, 0x500003E8}, {0x400003E8, 0x600003E8}, {0x40000000, 0x90000000}}},
        {"TIM 1=65535", "JMP 1=199", "TIM T[65535] | JMP R[199]", {{0x0900FFFF, 0x050000C7}}},
        {"REP 1=255", "RPE", "REP C[255] | RPE", {{0x06FF0000, 0x07000000}}},
        {"ICJ 1=25 3=7", "IRD 3=14", "ICJ P[7] R[25] | IRD P[14]", {{0x02070019, 0x0A0E0000}}},
        {"OPC 3=3 4=1", "OPT 1=9 3=2 4=1", "OPC P[3] C[1] | OPT P[2] T[9] C[1]", {{0x03830000, 0x04820009}}},
        {"NOP", "", "NOP | ", {{0x0B000000, 0xFFFFFFFF}}},
        {"", "END", " | END", {{0xFFFFFFFF, 0x08000000}}},
        // The other column of each single-axis command.
        {"JMP 1=7", "TIM 1=3", "JMP R[7] | TIM T[3]", {{0x05000007, 0x09000003}}},
        {"IRD 3=2", "REP 1=4", "IRD P[2] | REP C[4]", {{0x0A020000, 0x06040000}}},
        {"OPT 1=300 3=1 4=1",
         "ICJ 1=199 3=14",
         "OPT P[1] T[300] C[1] | ICJ P[14] R[199]",
         {{0x0481012C, 0x020E00C7}}},
        {"RPE", "OPC 3=1", "RPE | OPC P[1] C[0]", {{0x07000000, 0x03010000}}},
        {"END", "NOP", "END | NOP", {{0x08000000, 0x0B000000}}},
    };
    int step = 0;
    for (const auto& [x, y, text, words] : cases) {
        SCOPED_TRACE(text);
        const int rows = static_cast<int>(words.size());
        Enter(step, x, y);
        EXPECT_EQ(Row(step), text);
        EXPECT_EQ(Control("spnPrgmReg")->property("value"), step + 1);
        std::vector<Words> stored = OnNode(step, rows);
        if (rows > 1) {
            EXPECT_NE(stored.back().first & 0xFFFFFF, 0);
            stored.back().first &= 0xFF000000;
        }
        EXPECT_EQ(stored, words);
        EXPECT_EQ(Grid()->rowSpan(step, 1), rows);
        EXPECT_EQ(Grid()->columnSpan(step, 1), QString(text).left(3).endsWith("ID") ? 2 : 1);
        step += rows;
    }
    EXPECT_EQ(Lines("lbxMessage").back(), "Input of program data completed.");

    const Texts shown = Rows();
    Reconnect();
    EXPECT_EQ(Rows(), shown);
    // Each step loads into fields that say the same, so Enter finds no change.
    Requests();
    while (--step >= 0)
        Enter(step, "");
    EXPECT_EQ(Requests(), "");
    GoTo(14);
    EXPECT_EQ(Fields("X"), "1 Step No.=25, 3 I.P=7/15");
}

TEST_F(Entry, AFaultyStepIsRefusedWithItsMessageAndNothingIsSent)
{
    SetScale(1136, 10, 1);
    Store(10, kArc);
    Store(20, {{0x0A3F0000, 0xFFFFFFFF}}); // IRD on an input that the list does not have
    Connect();
    const struct {
        int step;
        const char* x;
        const char* y;
        const char* message;
    } cases[] = {
        {0, "ABS 1=8388608", "", "Input number between -8388608 and 8388607"},
        {0, "NOP", "INC 1=x", "Input number between -838860.8 and 838860.7"},
        {0, "FID y1=9e9 2=9e9", "", "Input number between -8388608 and 8388607"},
        {0, "CID 1=-1", "", "Input number between 0 and 8388607"},
        {0, "CID 1=1 4=4", "",
         "[Error] Be sure that the drive speed by using the calculator for manual deceleration point."},
        {0, "CID 1=0", "", "Error: [Error] Due to out of range, this calculation is unable."},
        {0, "", "TIM 1=70000", "Please, input number between 0 and 65535 on X axis On Time"},
        {0, "JMP 1=200", "", "Please, input number between 0 and 199 on X axis Step No."},
        {0, "REP 1=0", "", "Please, input number between 1 and 255 on X axis Repeat Count"},
        {0, "ABS 1=-1 3=4 4=3 5=1 6=1", "",
         "[Error] This step cannot be stored: the node would read it as empty."},
        {0, "ABS 6=1", "ABS 1=-0.1 3=4 4=3 5=1",
         "[Error] This step cannot be stored: the node would read it as empty."},
        {20, "", "NOP", "Please, choose a value on X axis I.P No."},
        {198, "RID", "", "[Error] Could not input FID,RID in this row"},
        {199, "CID", "", "[Error] Could not input CID,FID,RID in this row"},
        {11, "JMP", "JMP", "It wiil not be able to JMP. If JMP indicates FID2 or RID2 could not use JMP"},
        {10, "JMP", "JMP 1=1",
         "It wiil not be able to JMP. If JMP indicates interpolation that must be same Step No. both X and "
         "Y"},
        {12, "NOP", "", "[Error] This row belongs to an interpolation step."},
        {9, "CID", "", "Error, Could not insert circle interpolation at this row"},
        {8, "RID 2=2000 y2=2000", "", "Error, Could not insert circle interpolation at this row"},
    };
    for (const auto& [step, x, y, message] : cases) {
        Enter(step, x, y);
        EXPECT_EQ(boxes.Take(), Texts({message}));
        EXPECT_EQ(Requests(), "") << message;
    }
}

TEST_F(Entry, WhatAStepOverwritesIsAskedAboutOnceAndLeavesNoRemains)
{
    Store(0, kArc);
    Store(10, kArc);
    Store(21, kCircle);
    Store(31, {Wait(1), Wait(2)});
    Store(42, {Wait(3)});
    Store(50, {kArc[0], kArc[1], Wait(4)});
    Connect();
    const QString arc = "FID y1=0 2=2000 y2=0";
    const struct {
        int step;
        QString x;
        bool asks;
        const char* requests;
    } cases[] = {
        {0, "NOP", false, "X0 Y0 X1 Y1 X2 Y2"},       {10, "CID", false, "X10 X11 Y10 Y11 X12 Y12"},
        {20, "CID", true, "X20 X21 Y20 Y21 X22 Y22"}, {30, arc, true, "X30 X31 X32 Y30 Y31 Y32"},
        {40, arc, true, "X40 X41 X42 Y40 Y41 Y42"},   {51, "NOP", false, "X51 Y51 X50 Y50"},
        {198, "CID", false, "X198 X199 Y198 Y199"},
    };
    for (const auto& [step, x, asks, requests] : cases) {
        SCOPED_TRACE(step);
        if (asks) {
            boxes.Answer(QMessageBox::Cancel);
            Enter(step, x);
            EXPECT_EQ(Requests(), "");
        }
        Enter(step, x);
        EXPECT_EQ(boxes.Take(), Texts(asks ? 2 : 0, kNextRowQuestion));
        EXPECT_EQ(Requests(), requests);
    }
    for (const int emptied : {1, 2, 12, 22, 50})
        EXPECT_THAT(OnNode(emptied, 1), ElementsAre(kEmpty)) << emptied;
    EXPECT_THAT(OnNode(52, 1), ElementsAre(Wait(4)));
}

TEST_F(Entry, APositionThatWasNotEditedKeepsItsPulses)
{
    SetScale(1118, 1000, 3);
    Store(0, {{0x810001F4, 0xFFFFFFFF}});
    Connect();
    Enter(0, "3=2");
    EXPECT_EQ(OnNode(0, 1)[0].first, 0x830001F4);

    // The bounds are shown rounded, as 25166 units, which are more pulses than 24 bits hold.
    Enter(1, "ABS 1=25166", "ABS 1=-8388608");
    Enter(2, "ABS 1=-25166");
    EXPECT_THAT(OnNode(1, 2), ElementsAre(Words{0x817FFFFF, 0x81800000}, Words{0x81800000, 0xFFFFFFFF}));
    EXPECT_EQ(Row(1), "ABS P[25166] S[1] T[0] E[0] B[0] | ABS P[-8388608] S[1] T[0] E[0]");

    // Nor may a new scale change what the field means.
    GoTo(0);
    EditParameter(28, "1");
    boxes.Take();
    EXPECT_EQ(Row(0), "ABS P[0.500] S[2] T[0] E[0] B[0] | ");
    Fill('X', "3=3");
    Press("btnPrgmEnt");
    EXPECT_EQ(OnNode(0, 1)[0].first, 0x850001F4);
}

TEST_F(Entry, AFailedWriteIsReportedAndLeavesTheProgramAsItWas)
{
    Store(5, kCircle);
    Connect();
    FailWritesAt(50);
    Enter(0, "NOP", "END");
    EXPECT_EQ(Requests(), "X0 X0 X0 Y0");
    EXPECT_EQ(boxes.Take(), Texts({kWriteFailed}));
    EXPECT_EQ(Lines("lbxMessage").back(), kWriteFailed);
    EXPECT_EQ(Row(0) + TextOf("cbxCmdXaxis"), " | ");
    EXPECT_EQ(Control("spnPrgmReg")->property("value"), 0);

    // The step itself has reached the node, so the editor moves on; only the emptying of the rest failed.
    FailWritesAt(62);
    Enter(5, "NOP");
    EXPECT_EQ(Requests(), "X5 Y5 X6 X6 X6 Y6");
    EXPECT_EQ(boxes.Take(), Texts({kWriteFailed}));
    EXPECT_EQ(Lines("lbxMessage").back(), kWriteFailed);
    EXPECT_EQ(Row(5) + Row(6), "NOP |  | ");
    EXPECT_EQ(Control("spnPrgmReg")->property("value"), 6);
}

TEST_F(Entry, NothingIsWrittenWhenAProgramStartsOrTheLineGoesUnderTheQuestion)
{
    Store(0, {{0x0900EA60, 0x0900EA60}, Wait(1)});
    Connect();
    boxes.Answer(QMessageBox::Ok, [this] {
        line.WithNode(1, [](sim::Node& node) { node.y.RunFrom(0, false); });
        AwaitStatus();
    });
    Enter(0, "CID");
    Key(Qt::Key_Delete);
    EXPECT_EQ(boxes.Take(), Texts({kNextRowQuestion}));

    Press("btnPrgmStop");
    AwaitStatus();
    boxes.Answer(QMessageBox::Ok, [this] {
        line.Unplug();
        ASSERT_TRUE(PumpUntil([this] { return !Is("btnOpen", "checked"); }));
    });
    Enter(0, "CID");
    EXPECT_THAT(boxes.Take(), ElementsAre(kNextRowQuestion, HasSubstr("disconected")));
    EXPECT_EQ(Requests(), "");
    EXPECT_EQ(EnabledOf("btnPrgmEnt cbxCmdXaxis btnCwXaxis"), "");
}

TEST_F(Entry, ASpeedChangeRewritesOnlyTheRowsThatHoldDecelerationPoints)
{
    Store(199, {kCircle[0]});
    Connect();
    Enter(3, "CID 4=2");
    Enter(10, "FID y1=0 2=2000 y2=0");
    Enter(20, "CID 1=20 4=2");
    Requests();
    const auto before = OnNode(0, 200);

    EditParameter(19, "2001");
    EXPECT_EQ(Requests(), "");
    EditParameter(17, "900");
    EXPECT_EQ(Requests(), "X12 Y12");
    EXPECT_NE(OnNode(12, 1)[0], before[12]);
    EditParameter(17, "101");
    Requests();

    // At its own speed, the small circle is too short for these ramps.
    EditParameter(14, "10");
    EXPECT_EQ(Writes().back(), "01 06 00 00 0D 01");
    EXPECT_NE(OnNode(4, 1)[0], before[4]);
    EXPECT_EQ(OnNode(21, 1)[0], before[21]);
    EXPECT_THAT(Lines("lbxMessage").back(), testing::StartsWith("[Error] Step No:20,[Error] Be sure"));
    EXPECT_THAT(boxes.Take(), testing::Each(HasSubstr("manual deceleration point wil be")));
    EXPECT_EQ(window->focusWidget(), Control("FEdit"));

    FailWritesAt(58);
    EditParameter(14, "400");
    EXPECT_EQ(Requests(), "X4 X4 X4 Y4 X12 Y12 X21 Y21");
    EXPECT_EQ(boxes.Take().back(), kWriteFailed);
    AwaitStatus();
}

} // namespace
