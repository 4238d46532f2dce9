#pragma once

#include <QAbstractListModel>

#include <deque>
#include <memory>
#include <vector>

// The communication messages, newest first. A full run of the test writes 1.6 million of them, so they are
// kept as UTF-8 in large blocks, and adding one costs the same however many there are.
class TMessageLog : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Inserts the line above all others.
    void Add(const QString& line);
    QString Line(int row) const;
    // The rows need not be in order, and may repeat.
    void Remove(std::vector<int> rows);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // What the lines take, with their bookkeeping, in bytes.
    qint64 Footprint() const;

private:
    struct Entry {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };

    const Entry& EntryOf(int row) const
    {
        return entries[entries.size() - 1 - static_cast<std::size_t>(row)];
    }
    void Store(const QByteArray& utf8);
    void Compact();

    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::uint32_t> blockSizes;
    std::uint32_t usedOfLast = 0;
    qint64 liveBytes = 0;
    qint64 storedBytes = 0;
    std::deque<Entry> entries; // oldest first
};
