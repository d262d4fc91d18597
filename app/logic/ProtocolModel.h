// The lines of the exchange protocol and their log file form. The lines are
// kept as UTF-8 one after another in one buffer with the start of each, so a
// million of them cost little more than their text, appending and dropping
// the first line take constant time, and the log is read and written as a
// stream.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

class ProtocolModel : public QAbstractListModel {
  Q_OBJECT
public:
  static constexpr int kDefaultCapacity = 1000000;

  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  int capacity() const { return capacity_; }
  void setCapacity(int capacity) { capacity_ = capacity; }
  bool append(const QString& line);  // false: full
  void removeFirst();
  void clear();
  // The last capacity() lines of lines.
  void setLines(const QStringList& lines);
  QStringList lines() const;
  QString line(int row) const;
  // The line's UTF-8 bytes (valid until the lines change).
  QByteArrayView lineUtf8(int row) const;

  // Log file form: one line per text line ended by CR LF, UTF-8; a file that
  // is not valid UTF-8 is read as CP1251 (written by an older program).
  // read() replaces the lines by the last capacity() lines of the device,
  // read as a stream; false when reading failed (the lines stay as they were).
  bool read(QIODevice& in);
  // Writes every line; false when a write failed.
  bool write(QIODevice& out) const;

private:
  // The line store without the model's signals.
  void push(QByteArrayView utf8);
  void dropFirst();
  void reset();
  qsizetype endOf(std::size_t i) const;
  // Reads the whole device into the store; false on a read error, or with
  // badUtf8 set when checkUtf8 and a byte sequence was not UTF-8.
  bool readAll(QIODevice& in, bool checkUtf8, bool& badUtf8);

  QByteArray text_;                 // UTF-8 of the lines, one after another
  std::vector<qsizetype> starts_;   // where each line starts in text_
  std::size_t first_ = 0;           // starts_[first_] is row 0
  int capacity_ = kDefaultCapacity;
};
