#include "tester/MessageLog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kBlockSize = 1 << 20;

} // namespace

void TMessageLog::Add(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    beginInsertRows({}, 0, 0);
    Store(utf8);
    endInsertRows();
}

void TMessageLog::Store(const QByteArray& utf8)
{
    const auto length = static_cast<std::uint32_t>(utf8.size());
    if (blocks.empty() || usedOfLast + length > blockSizes.back()) {
        const std::uint32_t size = std::max(kBlockSize, length);
        blocks.push_back(std::make_unique<char[]>(size));
        blockSizes.push_back(size);
        usedOfLast = 0;
    }
    std::memcpy(blocks.back().get() + usedOfLast, utf8.constData(), length);
    entries.push_back({static_cast<std::uint32_t>(blocks.size() - 1), usedOfLast, length});
    usedOfLast += length;
    liveBytes += length;
    storedBytes += length;
}

QString TMessageLog::Line(int row) const
{
    const Entry& entry = EntryOf(row);
    return QString::fromUtf8(blocks[entry.block].get() + entry.offset, entry.length);
}

void TMessageLog::Remove(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= rowCount(); });
    // In runs of neighbours, from the bottom up, so that the rows still to go keep their numbers.
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] - 1)
            ++end;
        const int top = rows[end - 1];
        const int bottom = rows[start];
        beginRemoveRows({}, top, bottom);
        const auto oldest = entries.end() - 1 - bottom;
        for (auto entry = oldest; entry != oldest + (bottom - top + 1); ++entry)
            liveBytes -= entry->length;
        entries.erase(oldest, oldest + (bottom - top + 1));
        endRemoveRows();
        start = end;
    }
    if (liveBytes < storedBytes / 2)
        Compact();
}

void TMessageLog::Clear()
{
    beginResetModel();
    entries.clear();
    blocks.clear();
    blockSizes.clear();
    usedOfLast = 0;
    liveBytes = storedBytes = 0;
    endResetModel();
}

// The blocks would otherwise keep every line that was ever deleted.
void TMessageLog::Compact()
{
    TMessageLog fresh;
    for (const Entry& entry : entries)
        fresh.Store(QByteArray::fromRawData(blocks[entry.block].get() + entry.offset,
                                            static_cast<int>(entry.length)));
    blocks = std::move(fresh.blocks);
    blockSizes = std::move(fresh.blockSizes);
    usedOfLast = fresh.usedOfLast;
    liveBytes = fresh.liveBytes;
    storedBytes = fresh.storedBytes;
    entries = std::move(fresh.entries);
}

int TMessageLog::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant TMessageLog::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return Line(index.row());
}

qint64 TMessageLog::Footprint() const
{
    qint64 blockBytes = 0;
    for (const std::uint32_t size : blockSizes)
        blockBytes += size;
    return blockBytes + static_cast<qint64>(entries.size() * sizeof(Entry));
}
