#include "tests/main/EditorOnLine.h"

void EditorOnLine::Store(int first, const std::vector<Words>& rows, int id)
{
    line.WithNode(id, [&](sim::Node& node) {
        for (const auto& [x, y] : rows)
            node.SetStep(first++, x, y);
    });
}

std::vector<Words> EditorOnLine::OnNode(int first, int count, int id)
{
    return line.WithNode(id, [&](const sim::Node& node) {
        const auto word = [&](int address) {
            return std::uint32_t{node.holding[address]} << 16 | node.holding[address + 1];
        };
        std::vector<Words> rows;
        for (int step = first; step < first + count; ++step)
            rows.emplace_back(word(50 + 2 * step), word(450 + 2 * step));
        return rows;
    });
}

void EditorOnLine::Reconnect()
{
    Press("btnOpen");
    OpenAndSearch();
}

std::string EditorOnLine::Row(int step) const
{
    return CellText("sgPrgmEdit", step, 1) + " | " + CellText("sgPrgmEdit", step, 2);
}

Texts EditorOnLine::Rows() const
{
    return ProgramRows("sgPrgmEdit");
}

void EditorOnLine::Fill(char axis, const QString& entry) const
{
    for (QString word : entry.split(u' ', Qt::SkipEmptyParts)) {
        const QString suffix = word.startsWith(u'y') || axis == 'Y' ? "Yaxis" : "Xaxis";
        if (word.startsWith(u'y'))
            word.remove(0, 1);
        if (!word.contains(u'='))
            Pick("cbxCmd" + suffix, word);
        else if (word[0] <= u'2')
            Type(Shown("ebxData" + word.left(1) + suffix), word.mid(2));
        else
            Pick("cbxData" + word.left(1) + suffix, word.mid(2));
    }
}

void EditorOnLine::Enter(int step, const QString& x, const QString& y) const
{
    // By way of another step, so that the editor is loaded afresh.
    GoTo(step == 0 ? 1 : 0);
    GoTo(step);
    Fill('X', x);
    Fill('Y', y);
    Press("btnPrgmEnt");
}

void EditorOnLine::Select(int firstStep, int firstColumn, int lastStep, int lastColumn) const
{
    const auto click = [grid = Grid()](int step, int column, Qt::KeyboardModifiers modifiers) {
        grid->scrollTo(grid->model()->index(step, 0), QAbstractItemView::PositionAtCenter);
        const QPoint point(grid->columnViewportPosition(column) + 9, grid->rowViewportPosition(step) + 9);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, point);
    };
    click(firstStep, firstColumn, {});
    click(lastStep, lastColumn, Qt::ShiftModifier);
}

std::string EditorOnLine::Requests()
{
    QStringList requests;
    for (const sim::Frame& frame : line.Frames()) {
        const int index = (frame.Address() - 50) / 2;
        if (frame.Function() == 16 && frame.Address() >= 50 && index < 400) {
            const QString count = frame.Operand() > 2 ? QString("+%1").arg(frame.Operand() / 2) : "";
            requests.append((index < 200 ? "X" : "Y") + QString::number(index % 200) + count);
        }
    }
    line.TakeFrameTexts();
    return requests.join(u' ').toStdString();
}

void EditorOnLine::FailWritesAt(int address)
{
    line.Misbehave({.fault = sim::Fault::WrongCrc, .when = [address](const sim::Frame& frame) {
                        return frame.Function() == 16 && frame.Address() == address;
                    }});
}
