#include "tests/support/Windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <utility>

bool PumpUntil(const std::function<bool()>& condition)
{
    return WaitUntil([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(PumpUntil([&] {
        // Once the active window has closed, the offscreen platform ignores requests, where a desktop would
        // give the keyboard to the next window anyway.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(&window);
        return window.isActiveWindow();
    }));
}

void Click(QWidget* control)
{
    const bool tick = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, tick ? QPoint(8, control->height() / 2) : QPoint());
}

void Type(QWidget* edit, const QString& text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void Choose(QComboBox* combo, int index)
{
    QTest::keyClick(combo, Qt::Key_F4);
    if (!combo->view()->isVisible())
        return;
    combo->view()->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
}

AnsweredBoxes::AnsweredBoxes()
{
    qApp->installEventFilter(this);
}

AnsweredBoxes::~AnsweredBoxes()
{
    EXPECT_EQ(texts, Texts()) << "message boxes that the test did not expect";
}

void AnsweredBoxes::Answer(QMessageBox::StandardButton button, std::function<void()> meanwhile)
{
    replies.push_back({button, std::move(meanwhile)});
}

void AnsweredBoxes::AnswerEach(std::function<QMessageBox::StandardButton(const QMessageBox& box)> choose)
{
    chooser = std::move(choose);
}

Texts AnsweredBoxes::Take()
{
    return std::exchange(texts, {});
}

bool AnsweredBoxes::eventFilter(QObject* object, QEvent* event)
{
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(object) : nullptr;
    if (!box)
        return false;
    const bool ownCaption = box->windowTitle() != QCoreApplication::applicationName();
    texts.push_back(((ownCaption ? box->windowTitle() + ": " : "") + box->text()).toStdString());

    Reply reply;
    if (!replies.empty()) {
        reply = std::move(replies.front());
        replies.pop_front();
    } else if (chooser) {
        reply.button = chooser(*box);
    }
    QTimer::singleShot(0, box, [box, reply] {
        // As on a desktop, the box takes the focus from whatever had it.
        ShowActive(*box);
        if (reply.meanwhile)
            reply.meanwhile();
        Click(box->button(reply.button));
    });
    return false;
}

void WhenDialogOpens(const QString& name, const std::function<void(QDialog& dialog)>& function)
{
    QTimer::singleShot(1, qApp, [name, function] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name)
            function(*dialog);
        else
            WhenDialogOpens(name, function);
    });
}
