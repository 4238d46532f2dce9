// The silence between frames, on a line whose bytes take their time, while the status thread polls.

#include "tests/main/EditorOnLine.h"

#include <QListWidget>

#include <chrono>

namespace {

// 3.5 characters of 11 bits at 9600 baud. A node that hears a frame start sooner takes it for the tail of the
// one before.
constexpr std::chrono::microseconds kSilence(4010);

// Each frame starts at least the silence after the last byte before it, whichever way that went. Returns the
// texts of the frames.
Texts ExpectSilenceBeforeEachFrame(const std::vector<sim::Frame>& frames)
{
    Texts texts;
    for (const sim::Frame& frame : frames) {
        texts.push_back(frame.Text());
        if (frame.silence) {
            EXPECT_GE(*frame.silence, kSilence) << frame.Text() << " after " << texts.size() - 1;
        }
    }
    EXPECT_FALSE(frames.empty());
    return texts;
}

class LineSilence : public MainOnLine {
protected:
    LineSilence() { line.TakeWireTime(true); }

    // Of the frames since the last call, which are then forgotten.
    Texts ExpectSilence()
    {
        Texts texts = ExpectSilenceBeforeEachFrame(line.Frames());
        line.TakeFrameTexts();
        return texts;
    }

    // As Connect, but the search's own frames are kept for the check.
    void ConnectOnQuietLine(const std::set<int>& ids)
    {
        AddNodes(ids);
        Start();
        OpenAndSearch();
        AwaitStatus();
    }
};

class StepOnQuietLine : public EditorOnLine {
protected:
    StepOnQuietLine() { line.TakeWireTime(true); }
};

bool Holds(const Texts& frames, const std::string& frame)
{
    return std::ranges::find(frames, frame) != frames.end();
}

TEST_F(LineSilence, CommandsWaitForTheSilenceAfterAPollsReply)
{
    ConnectOnQuietLine({1, 2});
    ExpectSilence();

    // The status thread holds the line nearly all the time, so each command follows one of its replies.
    Hold("btnCwXaxis");
    AwaitStatus();
    Release();
    AwaitStatus();
    EXPECT_TRUE(Holds(ExpectSilence(), "01 06 00 00 05 01"));

    Press("btnStopYaxis");
    AwaitStatus();
    EXPECT_TRUE(Holds(ExpectSilence(), "01 06 00 00 05 02"));

    EditParameter(12, "2");
    AwaitStatus();
    EXPECT_TRUE(Holds(ExpectSilence(), "01 06 00 00 0D 01"));

    bool downloaded = false;
    WhenDialogOpens("frmDownload", [&](QDialog& dialog) {
        Click(Find(dialog, "rbtnNode"));
        auto* targets = Find<QListWidget>(dialog, "ckbxDownList");
        QTest::mouseClick(targets->viewport(), Qt::LeftButton, {},
                          targets->visualItemRect(targets->item(1)).center());
        Click(Find(dialog, "btnDownload"));
        Click(Find(dialog, "btnClose"));
        downloaded = true;
    });
    Menu("menuFileDownload");
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(boxes.Take(), Texts({"Download completed successfully."}));
    AwaitStatus();
    const Texts download = ExpectSilence();
    EXPECT_EQ(
        std::ranges::count_if(download, [](const std::string& frame) { return frame.starts_with("02 10"); }),
        53);
}

TEST_F(LineSilence, AnEmergencyStopDuringASearchWaitsForTheSilenceOnBothSides)
{
    ConnectOnQuietLine({2, 3});
    ExpectSilence();
    Press("rbtnBroadcast");
    Press("btnOpen");
    WhileReading(2, [this] { Press("btnStop_Bro"); });
    OpenAndSearch();
    EXPECT_EQ(Lines("lbxNodelist"), Texts({"Node 2", "Node 3"}));
    EXPECT_TRUE(Holds(ExpectSilence(), "80 85 00 0B FF 00"));
}

TEST_F(StepOnQuietLine, AnEnteredStepWaitsForTheSilenceAfterAPollsReply)
{
    Start();
    OpenAndSearch();
    AwaitStatus();
    ExpectSilenceBeforeEachFrame(line.Frames());
    line.TakeFrameTexts();

    Enter(6, "TIM 1=250", "TIM 1=250");
    AwaitStatus();
    ExpectSilenceBeforeEachFrame(line.Frames());
    EXPECT_EQ(Requests(), "X6 Y6");
}

} // namespace
