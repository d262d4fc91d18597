// The exchange protocol: its lines (shown by the main window's ListBox1),
// the outcome routine run after a command, the log file and the extract.
// The menu commands that act on it are in ShellCommands.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>

class QFile;
class QKeyEvent;
class QAbstractItemView;

// Lines of the protocol; appends in amortised constant time, and refuses a
// line once it holds capacity() lines.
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
  const QStringList& lines() const { return lines_; }
  QString line(int row) const { return lines_.value(row); }

private:
  QStringList lines_;
  int capacity_ = kDefaultCapacity;
};

// The list that shows the protocol: one column, one fixed-pitch line per row.
// A table view, because with rows of one fixed height it takes new lines in
// time that does not grow with the lines it already holds.
class ProtocolView : public QTableView {
  Q_OBJECT
public:
  explicit ProtocolView(QWidget* parent = nullptr);
};

inline constexpr int kProtocolLineLength = 75;
inline constexpr int kExtractLineLength = 98;

ProtocolModel& ProtocolLines();
// The list that shows the protocol (the last line is selected in it, and it
// holds the marks of the extract); nullptr when there is none.
void SetProtocolView(QAbstractItemView* view);
// Selects the last line and scrolls it into view.
void SelectLastProtocolLine();

// Control bytes by the table of the protocol; other bytes decoded from CP866
// when flagOem is 0, else as the Windows code page.
QString ConvertProtocolText(const QByteArray& text, int flagOem);
// With convert on: an empty text adds nothing; otherwise ConvertProtocolText
// with the code page of the open connection.
// With convert off the bytes are taken as the Windows code page.
void AddToProtocol(const QByteArray& text, bool convert);
// A text that needs no conversion (convert off).
void AddToProtocol(const QString& text);

// After a driver command: logs its frame and answer, reports a failure.
void CheckDllResult();
// Only the logging of CheckDllResult: for calls whose outcome the caller
// reports in its own words.
void LogLastExchange();

// Log file: MakeProgramFileName("log"), UTF-8, CR LF line ends.
QString ProtocolLogFileName();
// False when the file could not be written (reported already).
bool SaveProtocolLog();
// False when the file is missing or unreadable (the lines stay as they are).
bool LoadProtocolLog();

// Marking mode of the extract: the list's multiple selection.
bool MarkingMode();
void SetMarkingMode(bool on);
// Each line cut to 98 characters and ended by CR LF; false when a write failed.
bool WriteExtract(QFile& file, const QStringList& lines);
// The extract into a file the user chooses: all lines, or the marked ones
// when markedOnly (marking mode ends); a failed write is reported.
void WriteExtractFile(bool markedOnly);

// Keys of ListBox1 and of the main window; true when handled.
bool ProtocolKeyPress(QKeyEvent* event);
// Esc: the hooks run by order until one returns true; when none does, marking
// mode is switched off.
void AddEscapeHook(int order, std::function<bool()> hook);
