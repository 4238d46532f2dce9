// Data files without the window: what is saved comes back, and what is damaged is refused.

#include "download/DataFile.h"
#include "core/StepCodec.h"
#include "download/StepTexts.h"
#include "platform/NumberText.h"
#include "platform/XmlTree.h"
#include "tests/download/SampleNode.h"
#include "tests/support/Support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <sstream>

using enum TPrgmCommand;

namespace {

// Where the sample program keeps its positions, in the low 24 bits of these words, and the last rows of its
// circle and arcs, which hold their deceleration points.
constexpr std::pair<int, char> kPositionWords[] = {
    {0, 'X'}, {0, 'Y'}, {1, 'X'}, {1, 'Y'}, {3, 'X'}, {3, 'Y'},  {4, 'X'},  {6, 'X'},
    {6, 'Y'}, {7, 'X'}, {7, 'Y'}, {9, 'X'}, {9, 'Y'}, {10, 'X'}, {10, 'Y'}, {22, 'X'},
};
constexpr int kDecelPointSteps[] = {5, 8, 11};

struct Scale {
    int numerator;
    int denominator;
};

std::ostream& operator<<(std::ostream& out, Scale scale)
{
    return out << scale.numerator << "/" << scale.denominator;
}

// The sample node with other pulse scales, and each position and deceleration point from the functions.
sample::Registers Varied(Scale x, Scale y, const std::function<int()>& position,
                         const std::function<int()>& point)
{
    sample::Registers registers = sample::Node();
    registers[1118] = static_cast<std::uint16_t>(x.numerator);
    registers[1119] = static_cast<std::uint16_t>(x.denominator);
    registers[1136] = static_cast<std::uint16_t>(y.numerator);
    registers[1137] = static_cast<std::uint16_t>(y.denominator);
    for (const auto& [step, axis] : kPositionWords) {
        const std::uint32_t word = sample::Word(registers, step, axis);
        sample::SetWord(registers, step, axis,
                        (word & 0xFF000000) | (static_cast<std::uint32_t>(position()) & 0xFFFFFF));
    }
    // X holds the low 24 bits, Y the top byte in its bits 16-23.
    for (const int step : kDecelPointSteps) {
        const auto value = static_cast<std::uint32_t>(point());
        const std::uint32_t wordX = sample::Word(registers, step, 'X');
        const std::uint32_t wordY = sample::Word(registers, step, 'Y');
        sample::SetWord(registers, step, 'X', (wordX & 0xFF000000) | (value & 0xFFFFFF));
        sample::SetWord(registers, step, 'Y', (wordY & 0xFF00FFFF) | (value >> 24 << 16));
    }
    return registers;
}

class DataFile : public testing::Test {
protected:
    QString Path(const QString& name = "file.dat") const { return folder.filePath(name); }

    QByteArray Saved(const TNodeData& source)
    {
        SaveDataFile(Path(), source);
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    TNodeData Load(const QByteArray& content)
    {
        QFile file(Path("loaded.dat"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        return LoadDataFile(file.fileName());
    }

    // "loaded", or the kind of error and its text.
    std::string Outcome(const QByteArray& content)
    {
        try {
            Load(content);
            return "loaded";
        } catch (const FileRefused& error) {
            return std::string("refused: ") + error.what();
        } catch (const ConvertError& error) {
            return std::string("convert: ") + error.what();
        } catch (const XmlError&) {
            return "no XML";
        }
    }

    // Saves the node that these registers make and opens the file again. Every word that a download of it
    // would send must be the word that the node held.
    void ExpectTheSameWords(const sample::Registers& registers, const std::string& what)
    {
        const QString path = Path("varied.dat");
        const TNodeData source = sample::NodeData(registers);
        SaveDataFile(path, source);
        TNodeData loaded;
        try {
            loaded = LoadDataFile(path);
        } catch (const Error& error) {
            ADD_FAILURE() << what << ": " << error.what();
            return;
        }
        EXPECT_EQ(loaded.AxisX, source.AxisX) << what;
        EXPECT_EQ(loaded.AxisY, source.AxisY) << what;
        Texts differences;
        for (int step = 0; step < kProgramSteps; ++step) {
            for (const char axis : kAxes) {
                const ProgramWord sent = EncodeWord(loaded.Program[step], axis);
                const std::uint32_t held = sample::Word(registers, step, axis);
                if (sent != held)
                    differences.push_back(QString("step %1 %2: %3 for %4")
                                              .arg(step)
                                              .arg(axis)
                                              .arg(sent, 8, 16, QChar(u'0'))
                                              .arg(held, 8, 16, QChar(u'0'))
                                              .toStdString());
            }
        }
        EXPECT_THAT(differences, testing::IsEmpty()) << what;
    }

    QTemporaryDir folder;
    const TNodeData node = sample::NodeData();
    const QByteArray saved = Saved(node);
};

TEST_F(DataFile, WhatIsSavedComesBackBitForBit)
{
    const TNodeData loaded = LoadDataFile(Path());
    EXPECT_EQ(loaded.AxisX, node.AxisX);
    EXPECT_EQ(loaded.AxisY, node.AxisY);
    for (int step = 0; step < kProgramSteps; ++step)
        EXPECT_EQ(loaded.Program[step], node.Program[step]) << "step " << step;
    EXPECT_EQ(loaded.AxisX.SpeedMultiplier, 300);
    EXPECT_EQ(loaded.AxisX.HomeSearchOffset, -1);
}

TEST_F(DataFile, HoldsTheDocumentedTreeWithPositionsThatReadBack)
{
    EXPECT_TRUE(
        saved.startsWith("<Main xmlns=\"http://www.w3.org/2001/XMLSchema-instance\"><Datas><Parameters>"
                         "<Xaxis><OperationMode><LimitStopMode>1</LimitStopMode><LimitActiveLevel>0"))
        << saved.left(200).toStdString();
    EXPECT_TRUE(
        saved.contains("<Parameter><SpeedMultiplier>300</SpeedMultiplier><JerkSpeed>12345</JerkSpeed>"));
    EXPECT_TRUE(saved.contains("<HomeSearchOffset>-1</HomeSearchOffset></HomeSearchMode></Xaxis><Yaxis>"));
    EXPECT_TRUE(saved.contains("<Programs><Xaxis><_0><RegNo>0</RegNo><Data>"));

    const XmlElement programs = ReadXmlFile(Path()).Child("Datas").Child("Programs");
    Texts texts;
    for (int step : {0, 1, 3, 4, 5, 6, 9, 13, 16, 19, 22, 23}) {
        for (const char* axis : {"Xaxis", "Yaxis"})
            texts.push_back(
                programs.Child(axis).Child("_" + QString::number(step)).Child("Data").text.toStdString());
    }
    EXPECT_EQ(texts, Texts({
                         "ABS P[4.5] S[2] T[1] E[1] B[1]",
                         "ABS P[-25.0] S[3] T[0] E[1]",
                         "INC P[-0.02] S[4] T[3] E[0] B[0]",
                         "INC P[33.3] S[1] T[2] E[0]",
                         "LID EX[3] EY[-200.0] F[1] S[2] T[0] E[1]",
                         "",
                         "CID R[12.963] F[0] S[1] T[1] E[0] M[123456789]",
                         "",
                         "",
                         "",
                         "FID CX[1.5] CY[-60.0] EX[2.1] EY[-80.0] F[0] S[4] T[3] E[1] M[-5]",
                         "",
                         "RID CX[-0.3] CY[20.0] EX[0.9] EY[40.0] F[1] S[3] T[2] E[1] M[77]",
                         "",
                         "JMP R[250]",
                         "JMP R[0]",
                         "ICJ P[14] R[199]",
                         "ICJ P[0] R[1]",
                         "OPT P[2] T[1000] C[1]",
                         "OPT P[1] T[65535] C[0]",
                         "ABS P[25165.82] S[1] T[0] E[0] B[0]",
                         "",
                         "",
                         "",
                     }));
}

// As a person would write it, with the steps that have no program left without Data or left out.
TEST_F(DataFile, AnIndentedHandWrittenFileOpens)
{
    QByteArray content = R"(<?xml version="1.0" encoding="UTF-8"?>
<Main xmlns="http://www.w3.org/2001/XMLSchema-instance">
  <Datas>
    <Parameters>
      <Xaxis>
        <OperationMode>
          <LimitStopMode>1</LimitStopMode> <LimitActiveLevel>0</LimitActiveLevel> <SCurve>1</SCurve>
          <EndPulse>0</EndPulse> <DecelerationValue>0</DecelerationValue> <SoftwareLimit>0</SoftwareLimit>
          <PowerOnHomeSearch>0</PowerOnHomeSearch> <PowerOnProgramStart>0</PowerOnProgramStart>
          <Input0Level>0</Input0Level> <Input1Level>1</Input1Level>
        </OperationMode>
        <Parameter>
          <SpeedMultiplier>2</SpeedMultiplier> <JerkSpeed>100</JerkSpeed> <AccelerationRate>30</AccelerationRate>
          <DecelerationRate>40</DecelerationRate> <StartSpeed>50</StartSpeed> <DriveSpeed1>1000</DriveSpeed1>
          <DriveSpeed2>2000</DriveSpeed2> <DriveSpeed3>3000</DriveSpeed3> <DriveSpeed4>4000</DriveSpeed4>
          <PostTimer1>1</PostTimer1> <PostTimer2>2</PostTimer2> <PostTimer3>3</PostTimer3>
          <SoftwareLimitPlus>500000</SoftwareLimitPlus> <SoftwareLimitMinus>-500000</SoftwareLimitMinus>
          <EndPulseWidth>10</EndPulseWidth> <PulseScaleNumerator>10</PulseScaleNumerator>
          <PulseScaleDenominator>1</PulseScaleDenominator>
        </Parameter>
        <HomeSearchMode>
          <Step1Enable>1</Step1Enable> <Step1Direction>0</Step1Direction> <Step2Enable>0</Step2Enable>
          <Step2Direction>0</Step2Direction> <Step3Enable>0</Step3Enable> <Step3Direction>0</Step3Direction>
          <Step4Enable>0</Step4Enable> <Step4Direction>0</Step4Direction> <PositionCliear>1</PositionCliear>
          <NearHomeSignal>0</NearHomeSignal> <HomeSignalLevel>0</HomeSignalLevel> <ZSignalLevel>1</ZSignalLevel>
          <HomeSearchLowSpeed>100</HomeSearchLowSpeed> <HomeSearchHighSpeed>1000</HomeSearchHighSpeed>
          <HomeSearchOffset>8388608</HomeSearchOffset>
        </HomeSearchMode>
      </Xaxis>
      <Yaxis>
        <OperationMode>
          <a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a>
        </OperationMode>
        <Parameter>
          <a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a><a>1</a>
          <a>-3</a><a>3</a><a>1</a><a>1</a><a>2</a>
        </Parameter>
        <HomeSearchMode>
          <a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a><a>0</a>
          <a>7</a><a>8</a><a>-9</a>
        </HomeSearchMode>
      </Yaxis>
    </Parameters>
    <Programs>
      <Xaxis>
        <_0> <RegNo>0</RegNo> <Data>ABS P[150.0] S[1] T[0] E[0] B[1]</Data> </_0>
        <_1> <RegNo>1</RegNo> <Data>CID R[2,5] F[0] S[2] T[0] E[1] M[12.9]</Data> </_1>
        <_2> <RegNo>2</RegNo> <Data></Data> </_2>
        <_3> <RegNo>3</RegNo> <Data>TIM T[100]</Data> </_3>
)";
    for (int step = 4; step < kProgramSteps; ++step)
        content += QString("        <_%1/>\n").arg(step).toUtf8();
    content += R"(      </Xaxis>
      <Yaxis>
        <_0> <RegNo>0</RegNo> <Data>INC P[-0.5] S[1] T[0] E[0]</Data> </_0>
        <_1> <RegNo>1</RegNo> <Data>END</Data> </_1>
        <_2> <RegNo>2</RegNo> <Data>END</Data> </_2>
        <_3> <RegNo>3</RegNo> <Data>HOM E[1]</Data> </_3>
)";
    for (int step = 4; step < kProgramSteps; ++step)
        content += QString("        <step><Data/></step>\n").toUtf8();
    content += "      </Yaxis>\n    </Programs>\n  </Datas>\n</Main>\n";

    const TNodeData loaded = Load(content);
    EXPECT_EQ(loaded.AxisX.OperationMode, 0x05);
    EXPECT_EQ(loaded.AxisX.InputLevels, 0x02);
    EXPECT_EQ(loaded.AxisX.Scale().ToText(10), "1.0");
    EXPECT_EQ(loaded.AxisX.SoftwareLimitMinus, -500000);
    EXPECT_EQ(loaded.AxisX.HomeSteps, 0x01);
    EXPECT_EQ(loaded.AxisX.HomeSignals, 0x09);
    EXPECT_EQ(loaded.AxisX.HomeSearchOffset, 8388608);
    EXPECT_EQ(loaded.AxisY.SoftwareLimitPlus, -3);
    EXPECT_EQ(loaded.AxisY.PulseScaleDenominator, 2);
    EXPECT_EQ(loaded.AxisY.HomeSearchOffset, -9);

    const TProgram& program = loaded.Program;
    EXPECT_EQ(
        program[0],
        (TNodePrgmData{0, ABS, INC, {.Position = 1500, .Speed = 1, .Both = 1}, {.Position = 0, .Speed = 1}}));
    EXPECT_EQ(program[1], (TNodePrgmData{1, CID, CID, {.Radius = 25, .Speed = 2, .EP = 1}, {}}));
    EXPECT_EQ(program[2], (TNodePrgmData{2, CID2, CID2, {.DecelPoint = 12}, {}}));
    EXPECT_EQ(program[3], (TNodePrgmData{3, TIM, HOM, {.OnTime = 100}, {.EP = 1}}));
    EXPECT_EQ(program[4], (TNodePrgmData{4, NONE, NONE, {}, {}}));
}

TEST_F(DataFile, ADamagedFileIsRefusedRatherThanTurnedIntoOtherMotion)
{
    const auto changed = [&](const char* from, const char* to) {
        EXPECT_TRUE(saved.contains(from)) << from;
        return QByteArray(saved).replace(from, to);
    };
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {"<Data>JMP R[250]", "<Data>JMP R[256]", "refused: Step 13, X: 256 does not fit its field R."},
        {"<Data>ABS P[4.5]", "<Data>abs P[4.5]", "refused: Step 0, X: \"abs\" names no command."},
        {"<Data>JMP R[0]", "<Data>LID R[0]", "refused: Step 13, Y: \"LID\" names no command."},
        {"<Data>TIM T[1]</Data>", "<Data>TIM</Data>", "refused: Step 12, Y: a value is missing."},
        {" M[77]", "", "refused: Step 9, X: a value is missing."},
        {"TIM T[65535]", "TIM T[65536]", "refused: Step 12, X: 65536 does not fit its field T."},
        {"IRD P[63]", "IRD P[64]", "refused: Step 17, Y: 64 does not fit its field P."},
        {"S[4] T[3] E[0] B[0]", "S[5] T[3] E[0] B[0]", "refused: Step 1, X: 5 does not fit its field S."},
        {"S[4] T[3] E[0] B[0]", "S[0] T[3] E[0] B[0]", "refused: Step 1, X: 0 does not fit its field S."},
        {"ABS P[25165.82]", "ABS P[25166.01]", "refused: Step 22, X: 25166.01 is no position on the node."},
        {"M[123456789]", "M[2147483648]",
         "refused: Step 4, X: the deceleration point 2147483648 does not fit."},
        {"TIM T[65535]", "TIM T[1.5]", "convert: '1.5' is not a valid integer value"},
        {"ABS P[4.5]", "ABS P[4.5x]", "convert: '4.5x' is not a valid floating point value"},
        {"<SCurve>1</SCurve>", "<SCurve>2</SCurve>",
         "refused: Xaxis OperationMode: SCurve 2 does not fit its register."},
        {"<JerkSpeed>12345<", "<JerkSpeed>70000<",
         "refused: Xaxis Parameter: JerkSpeed 70000 does not fit its register."},
        {"<JerkSpeed>12345<", "<JerkSpeed>-1<",
         "refused: Xaxis Parameter: JerkSpeed -1 does not fit its register."},
        {"<HomeSearchOffset>-1<", "<HomeSearchOffset>-8388609<",
         "refused: Xaxis HomeSearchMode: HomeSearchOffset -8388609 does not fit its register."},
        {"<HomeSearchOffset>-1<", "<HomeSearchOffset>8388609<",
         "refused: Xaxis HomeSearchMode: HomeSearchOffset 8388609 does not fit its register."},
        {"<JerkSpeed>12345<", "<JerkSpeed>1x<", "convert: '1x' is not a valid integer value"},
        {"<JerkSpeed>12345<", "<JerkSpeed><", "convert: '' is not a valid integer value"},
        {"<JerkSpeed>12345<", "<JerkSpeed>9999999999<", "convert: '9999999999' is not a valid integer value"},
        {"<JerkSpeed>12345</JerkSpeed>", "", "refused: Xaxis Parameter: settings are missing."},
        {"<JerkSpeed>12345</JerkSpeed>", "<JerkSpeed><a>1</a></JerkSpeed>",
         "refused: Xaxis Parameter: JerkSpeed holds elements."},
        {"<Data>JMP R[0]</Data>", "<Data><b>JMP R[0]</b></Data>",
         "refused: Programs Yaxis 13: Data holds elements."},
        {"<_199><RegNo>199</RegNo><Data></Data></_199></Yaxis>", "</Yaxis>",
         "refused: Programs Yaxis: steps are missing."},
        {"<Datas>", "<Data>", "no XML"},
        // Found by place alone, and positions with a decimal comma.
        {"<JerkSpeed>12345</JerkSpeed>", "<Jerk>12345</Jerk>", "loaded"},
        {"<Main xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">", "<Root>", "loaded"},
        {"ABS P[4.5] S[2]", "ABS P[4,5] S[2]", "loaded"},
        {"<RegNo>5</RegNo>", "<RegNo>x</RegNo>", "loaded"},
    };
    for (const auto& [from, to, outcome] : cases) {
        QByteArray content = changed(from, to);
        if (std::string_view(to) == "<Root>")
            content.replace("</Main>", "</Root>");
        EXPECT_EQ(Outcome(content), outcome) << from << " -> " << to;
    }
    // Values that fit are taken even beyond what the editor allows.
    EXPECT_EQ(Load(changed("JMP R[0]", "JMP R[255]")).Program[13].OperandsY.TargetStep, 255);
    EXPECT_EQ(Load(changed("REP C[3]", "REP C[0]")).Program[14].OperandsY.RepeatCount, 0);
    // A position at the rounded bound is limited to it.
    EXPECT_EQ(Load(changed("ABS P[25165.82]", "ABS P[25166]")).Program[22].OperandsX.Position, 8388607);
}

TEST_F(DataFile, MutatedFilesAreLoadedOrRefusedWithoutACrash)
{
    std::mt19937 random(20261229);
    const QByteArray alphabet = "<>/[]_ 0123456789-.,MPSTXYabcDataRegNo\"=";
    std::map<std::string, int> outcomes;
    for (int round = 0; round < 400; ++round) {
        QByteArray content = saved;
        for (int change = 1 + static_cast<int>(random() % 4); change > 0; --change) {
            const auto at = static_cast<qsizetype>(random() % content.size());
            const char byte = alphabet[static_cast<qsizetype>(random() % alphabet.size())];
            switch (random() % 3) {
            case 0:
                content[at] = byte;
                break;
            case 1:
                content.remove(at, 1 + static_cast<qsizetype>(random() % 40));
                break;
            default:
                content.insert(at, byte);
            }
        }
        const std::string outcome = Outcome(content);
        ++outcomes[outcome.substr(0, outcome.find(':'))];
    }
    // Each kind of outcome was met, so the mutations reached every part of the reader.
    EXPECT_THAT(outcomes, testing::SizeIs(4));
}

TEST_F(DataFile, ADeeplyNestedFileIsNoXml)
{
    const int depth = 200'000;
    EXPECT_EQ(Outcome(QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth)), "no XML");
}

TEST(PositionText, HasTheDecimalsThatItNeedsToReadBack)
{
    const std::tuple<int, int, int, QString> cases[] = {
        {1000, 3, 500, "1.5"},          {1000, 3, 1500, "4.5"}, {10, 1, 1500, "150.0"},
        {1000, 3, 8388607, "25165.82"}, {3, 1, 100, "33.3"},    {1, 1, -8388608, "-8388608"},
        {65535, 1, 1, "0.00002"},
    };
    for (const auto& [numerator, denominator, pulses, text] : cases) {
        EXPECT_EQ(PulseScale(numerator, denominator).ToExactText(pulses), text) << pulses;
        EXPECT_EQ(PulseScale(numerator, denominator).ToPulses(ToFloat(text)), pulses);
    }
}

// The texts of a range's ends are rounded to the decimals that the scale shows, inwards or outwards; the file
// holds the exact texts, which lie beyond an end that rounds inwards.
TEST_F(DataFile, TheEndsOfTheRangeOpenAsTheyWereSavedAtEveryScale)
{
    const Scale scales[] = {
        {3, 1},     // the low end rounds outwards, the high end inwards
        {7, 1},     // the same
        {65535, 1}, // the same, with four decimals
        {100, 7},   // the same, with a ratio that has a fraction
        {6, 1},     // both inwards
        {1000, 3},  // both outwards
        {2, 1},     // the low end exact, the high end outwards
        {1, 1},     {1, 65535}, {10, 1}, {65535, 65534},
    };
    const int positions[] = {kPositionRange.lowest,      kPositionRange.lowest + 1, -1, 0, 1,
                             kPositionRange.highest - 1, kPositionRange.highest};
    for (const Scale scale : scales) {
        for (const int pulses : positions) {
            std::ostringstream what;
            what << "scale " << scale << ", " << pulses << " pulses";
            const auto same = [&] { return pulses; };
            ExpectTheSameWords(Varied(scale, scale, same, same), what.str());
        }
    }
}

TEST_F(DataFile, ASweepOfScalesAndPositionsOpensAsItWasSaved)
{
    std::mt19937 random(20260311);
    // Near either end as often as anywhere between.
    const auto pick = [&](int lowest, int highest) {
        const auto spread = static_cast<unsigned>(highest - lowest);
        switch (random() % 4) {
        case 0:
            return lowest + static_cast<int>(random() % 3);
        case 1:
            return highest - static_cast<int>(random() % 3);
        default:
            return lowest + static_cast<int>(random() % (spread + 1));
        }
    };
    for (int round = 0; round < 150; ++round) {
        const Scale x{pick(1, 65535), pick(1, 65535)};
        const Scale y{pick(1, 65535), pick(1, 65535)};
        std::ostringstream what;
        what << "round " << round << ", X " << x << ", Y " << y;
        const auto position = [&] { return pick(kPositionRange.lowest, kPositionRange.highest); };
        const auto point = [&] { return static_cast<int>(random()); };
        ExpectTheSameWords(Varied(x, y, position, point), what.str());
    }
}

TEST_F(DataFile, ASaveReplacesTheFileOrLeavesItAsItWas)
{
    TNodeData other = node;
    other.AxisX.JerkSpeed = 7;
    SaveDataFile(Path(), other);
    EXPECT_EQ(LoadDataFile(Path()).AxisX.JerkSpeed, 7);
    EXPECT_THAT(ErrorText([&] { SaveDataFile(folder.filePath("missing/file.dat"), node); }),
                testing::StartsWith("Could not save "));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"file.dat"}));
}
} // namespace
