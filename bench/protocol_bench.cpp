// The protocol list and its log file, side by side:
// - one command's two lines (appended, the last selected and scrolled to, one
//   turn of the event loop) on a shown list holding 1,000,000 lines against
//   one holding (almost) none;
// - reading a log file into the list against a plain line-by-line read of
//   the same file, and the peak memory of the read against the file's size.
#include "Measure.h"
#include "ProtocolModel.h"
#include "ProtocolView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Kilobytes of a "VmRSS:" or "VmHWM:" line of /proc/self/status.
long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

// A log of protocol lines: frames and answers with the time prefix, one in
// five a Cyrillic text.
qint64 writeLog(const QString& path, qint64 bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return 0;
  const QByteArray frame = "12:34:56 >****!02#0#0#0#0#1<1F00 and the answer data field with padding 0";
  const QByteArray text = QStringLiteral("12:34:56 Ошибка при выполнении команды (нет бумаги).").toUtf8();
  QByteArray block;
  for (int i = 0; i < 1000; ++i) block += (i % 5 == 4 ? text : frame) + "\r\n";
  qint64 written = 0;
  while (written < bytes) written += f.write(block);
  return written;
}

// Peak memory of reading the log, in a child process of its own so that
// nothing else the program holds counts.
double readPeakRatio(const QString& path, qint64 size) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const long before = statusKb("VmRSS:");
    ProtocolModel m;
    QFile f(path);
    long peak = -1;
    if (f.open(QIODevice::ReadOnly) && m.read(f)) peak = statusKb("VmHWM:") - before;
    std::fprintf(stderr, "  read %d lines of the log\n", m.rowCount());
    [[maybe_unused]] auto n = write(fds[1], &peak, sizeof peak);
    _exit(0);
  }
  close(fds[1]);
  long peakKb = -1;
  [[maybe_unused]] auto n = read(fds[0], &peakKb, sizeof peakKb);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  std::printf("log read: file %.1f MB, peak memory added %.1f MB\n", double(size) / 1e6,
              double(peakKb) * 1024 / 1e6);
  return double(peakKb) * 1024 / double(size);
}

// A shown list and the work one command does to it.
struct Shown {
  ProtocolModel model;
  ProtocolView view;
  explicit Shown(int lines) {
    QStringList fill;
    fill.reserve(lines);
    for (int i = 0; i < lines; ++i) fill << QStringLiteral("12:34:56 >****!02#0#0#0#0#%1<").arg(i);
    model.setCapacity(2 * ProtocolModel::kDefaultCapacity);  // room for the commands timed
    model.setLines(fill);
    view.setModel(&model);
    view.resize(640, 400);
    view.show();
  }
  void command(bool keepSmall) {
    if (keepSmall && model.rowCount() >= 1000) model.clear();
    model.append(QStringLiteral("12:34:56 >****!02<1F00"));
    model.append(QStringLiteral("12:34:56 Y>!02#0#0#0#0#17<4A01"));
    const QModelIndex last = model.index(model.rowCount() - 1);
    view.selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
    view.scrollTo(last);
    QApplication::processEvents();
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::Options o = bench::parseOptions(argc, argv, nullptr);
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("kktserv.log"));
  const qint64 size = writeLog(log, o.quick ? 8'000'000 : 108'000'000);
  if (o.wants("log_read_memory"))  // before the application and its threads
    bench::printRatio("log_read_memory", readPeakRatio(log, size), 2.5);

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  if (o.wants("log_read_time")) {
    ProtocolModel m;
    auto p = bench::alternate(
        [&] {
          QFile f(log);
          if (!f.open(QIODevice::ReadOnly) || !m.read(f)) std::exit(1);
        },
        [&] {
          QFile f(log);
          if (!f.open(QIODevice::ReadOnly)) std::exit(1);
          char line[4096];
          long lines = 0;
          while (f.readLine(line, sizeof line) > 0) ++lines;
          if (lines == 0) std::exit(1);
        },
        o);
    std::printf("log read into the list against a plain line-by-line read:\n");
    bench::printSide("into the list", p.a);
    bench::printSide("plain readLine", p.b);
    bench::printRatio("log_read_time", p.ratio(), 1.5);
  }

  if (o.wants("protocol_command")) {
    Shown full(ProtocolModel::kDefaultCapacity);
    Shown empty(0);
    auto p = bench::alternate([&] { full.command(false); }, [&] { empty.command(true); }, o);
    std::printf("one command's two lines on a shown list:\n");
    bench::printSide("1,000,000 lines held", p.a);
    bench::printSide("none held", p.b);
    bench::printRatio("protocol_command", p.ratio(), 1.2);
  }
  return 0;
}
