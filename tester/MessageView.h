#pragma once

#include <QAbstractItemView>

// A list of one-line texts of one height, for a model of millions of rows: it keeps nothing for each row,
// so that adding one costs the same at any size. A line that tells of a failed reply is drawn red.
class TMessageView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit TMessageView(QWidget* parent = nullptr);

    static bool IsErrorLine(const QString& text);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Selected rows from the top.
    QList<int> SelectedRows() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void reset() override;

private:
    int RowHeight() const;
    int Rows() const;
    QRect RowRect(int row) const;
    void WidenFor(int start, int end);

    int widest = 0; // of the lines seen, in pixels
    bool remeasuring = false;
};
