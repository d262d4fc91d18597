#include "ProtocolModel.h"

#include <QIODevice>
#include <QStringDecoder>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr qint64 kChunk = 64 * 1024;
// At most this many bytes a line of the store is reserved for when a file is
// read (75 characters of up to two UTF-8 bytes and a time prefix).
constexpr qsizetype kReserveLine = 160;
// The dropped lines are cut from the store once they are half of it.
constexpr std::size_t kCompactAfter = 4096;

}  // namespace

int ProtocolModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(starts_.size() - first_);
}

QVariant ProtocolModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return line(index.row());
}

qsizetype ProtocolModel::endOf(std::size_t i) const {
  return i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
}

QByteArrayView ProtocolModel::lineUtf8(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  const std::size_t i = first_ + std::size_t(row);
  return QByteArrayView(text_.constData() + starts_[i], endOf(i) - starts_[i]);
}

// A line's own leading U+FEFF stays (QString::fromUtf8 would drop it).
QString ProtocolModel::line(int row) const {
  thread_local QStringDecoder utf8(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return utf8.decode(lineUtf8(row));
}

QStringList ProtocolModel::lines() const {
  QStringList out;
  out.reserve(rowCount());
  for (int r = 0; r < rowCount(); ++r) out << line(r);
  return out;
}

void ProtocolModel::push(QByteArrayView utf8) {
  starts_.push_back(text_.size());
  text_.append(utf8);
}

void ProtocolModel::dropFirst() {
  ++first_;
  if (first_ < kCompactAfter || first_ * 2 < starts_.size()) return;
  const qsizetype cut = starts_[first_];
  text_.remove(0, cut);
  starts_.erase(starts_.begin(), starts_.begin() + std::ptrdiff_t(first_));
  for (qsizetype& s : starts_) s -= cut;
  first_ = 0;
}

void ProtocolModel::reset() {
  text_.clear();
  starts_.clear();
  first_ = 0;
}

bool ProtocolModel::append(const QString& line) {
  if (rowCount() >= capacity_) return false;
  const int row = rowCount();
  beginInsertRows({}, row, row);
  push(line.toUtf8());
  endInsertRows();
  return true;
}

void ProtocolModel::removeFirst() {
  if (rowCount() == 0) return;
  beginRemoveRows({}, 0, 0);
  dropFirst();
  endRemoveRows();
}

void ProtocolModel::clear() {
  beginResetModel();
  reset();
  endResetModel();
}

void ProtocolModel::setLines(const QStringList& lines) {
  beginResetModel();
  reset();
  for (qsizetype i = std::max<qsizetype>(0, lines.size() - capacity_); i < lines.size(); ++i)
    push(lines[i].toUtf8());
  endResetModel();
}

// Each chunk is taken in pieces that end at a line end, so no character is
// split and each piece is checked (or converted) on its own: the line begun
// in the chunk before with its end, the whole lines after it, and the start
// of a line kept for the next chunk.
bool ProtocolModel::readAll(QIODevice& in, bool checkUtf8, bool& badUtf8) {
  badUtf8 = false;
  const qint64 size = in.size();
  if (size > 0) {
    text_.reserve(qsizetype(std::min<qint64>(size, qint64(capacity_) * kReserveLine)));
    // a large log fills its store in huge pages: far fewer page faults
    const auto at = reinterpret_cast<std::uintptr_t>(text_.data());
    const std::uintptr_t page = 2 * 1024 * 1024, from = (at + page - 1) & ~(page - 1);
    const std::uintptr_t to = (at + std::uintptr_t(text_.capacity())) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  QStringDecoder cp1251("windows-1251");
  QByteArray chunk(kChunk, Qt::Uninitialized);
  QByteArray carry, converted;
  auto take = [&](QByteArrayView l) {
    if (l.endsWith('\r')) l.chop(1);
    push(l);
    if (starts_.size() - first_ > std::size_t(std::max(capacity_, 0))) dropFirst();
  };
  // Whole lines (the last may lack its end at the end of the file).
  auto piece = [&](QByteArrayView lines) {
    if (checkUtf8) {
      if (!lines.isValidUtf8()) return false;
    } else {
      converted = QString(cp1251.decode(lines)).toUtf8();
      lines = converted;
    }
    while (!lines.isEmpty()) {
      const qsizetype nl = lines.indexOf('\n');
      take(lines.first(nl < 0 ? lines.size() : nl));
      if (nl < 0) break;
      lines = lines.sliced(nl + 1);
    }
    return true;
  };
  bool first = true;
  for (;;) {
    const qint64 n = in.read(chunk.data(), kChunk);
    if (n < 0) return false;
    QByteArrayView data(chunk.constData(), n);
    if (first && checkUtf8 && data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);  // a byte order mark
    first = false;
    if (n == 0) {
      badUtf8 = !carry.isEmpty() && !piece(carry);
      return true;
    }
    const qsizetype firstEnd = data.indexOf('\n');
    if (firstEnd < 0) {  // a line longer than the chunk
      carry.append(data);
      continue;
    }
    carry.append(data.first(firstEnd + 1));
    const qsizetype lastEnd = data.lastIndexOf('\n');
    if (!piece(carry) || !piece(data.sliced(firstEnd + 1, lastEnd - firstEnd))) {
      badUtf8 = true;
      return true;
    }
    carry = data.sliced(lastEnd + 1).toByteArray();
  }
}

bool ProtocolModel::read(QIODevice& in) {
  ProtocolModel fresh;  // the lines stay as they are until the file has been read
  fresh.capacity_ = capacity_;
  bool badUtf8 = false;
  const qint64 start = in.pos();
  if (!fresh.readAll(in, true, badUtf8)) return false;
  if (badUtf8) {
    fresh.reset();
    if (!in.seek(start) || !fresh.readAll(in, false, badUtf8)) return false;
  }
  beginResetModel();
  reset();
  text_.swap(fresh.text_);
  starts_.swap(fresh.starts_);
  std::swap(first_, fresh.first_);
  endResetModel();
  return true;
}

bool ProtocolModel::write(QIODevice& out) const {
  QByteArray buf;
  buf.reserve(kChunk + 4 * 1024);
  // a first line that begins as a byte order mark would lose it on reading:
  // the file gets a mark of its own
  if (out.pos() == 0 && rowCount() > 0 && lineUtf8(0).startsWith("\xEF\xBB\xBF")) buf.append("\xEF\xBB\xBF");
  for (int r = 0; r < rowCount(); ++r) {
    buf.append(lineUtf8(r));
    buf.append("\r\n");
    if (buf.size() >= kChunk || r + 1 == rowCount()) {
      if (out.write(buf) != buf.size()) return false;
      buf.resize(0);
    }
  }
  return true;
}
