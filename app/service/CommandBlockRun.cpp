#include "CommandBlockRun.h"

#include "Connection.h"
#include "Globals.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit45.h"
#include "Unit94.h"
#include "kktdrv_errors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <array>

CommandBlockState CommandBlock;

namespace {

// One slot for each level from 0 to kMaxDepth. A QPointer turns null when its window is destroyed
// elsewhere, for example together with its parent, so a slot never dangles.
std::array<QPointer<TForm94>, CommandBlockState::kMaxDepth + 1> g_comments;

// The interpreter's driver: the raw frame and line functions.
class DriverPort : public cmdblock::CommandPort {
public:
  int comWrite(const QByteArray& frame, QByteArray& logged) override {
    const int rc = drv::DllComWrite(frame);
    logged.clear();
    // With these two codes there is no sent frame to fetch, and logged stays empty rather than
    // keeping the bytes of an earlier one.
    if (rc != KKT_E_NOT_OPEN && rc != KKT_E_BAD_ARG) drv::GetCommand(logged);
    return rc;
  }
  QByteArray answer() override { return drv::GetAnswer(); }
  // Tells a broken link from an ordinary command error; other codes leave the link counted as
  // usable.
  bool lost(int rc) const override {
    return rc == KKT_E_NOT_OPEN || rc == KKT_E_CLOSED || rc == KKT_E_WRITE;
  }
  bool writeLine(const QByteArray& bytes) override { return drv::WriteComm(bytes) >= 0; }
  QString errorText() override { return GetDllErrorText(); }
};

// While the run lets window events through, the user may stop it with Esc
// (or by closing the main window) and use the comment windows, but starts no
// other command: every other key and click is dropped.
class RunInputFilter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        // Esc passes in any window, while the other keys fall through to the test for a comment
        // window.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return false;
        [[fallthrough]];
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        // True drops the event. A target inside a TForm94 window gets it as usual.
        return !inCommentWindow(watched);
      case QEvent::Close:
        // The close itself is let through; clearing the flag asks the run to end along with the
        // window.
        if (watched == Form1) CommandBlock.Running = false;
        return false;
      default:
        return false;
    }
  }

private:
  static bool inCommentWindow(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    return w && qobject_cast<TForm94*>(w->window());
  }
};

class RunWindows : public cmdblock::CommandWindows {
public:
  RunWindows() { sinceEvents_.start(); }

  void protocol(const QByteArray& text) override { AddToProtocol(text, true); }
  void comment(const QString& text, bool modal, int level) override {
    CommentDlg(text, modal, level);
  }
  bool countdown() override {
    if (!Form45 || !Form1) return false;
    Form45->startAt(CommandBlock.Total);
    Form1->startCountdown();
    const int rc = ui::exec(*Form45);
    Form1->stopCountdown();
    return rc == mrOk;
  }
  cmdblock::Answer askFailure(const QString& text) override {
    switch (ui::message(QMessageBox::Critical, text,
                        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)) {
      case QMessageBox::Abort:
        return cmdblock::Answer::Abort;
      case QMessageBox::Retry:
        return cmdblock::Answer::Retry;
      default:
        return cmdblock::Answer::Ignore;
    }
  }
  void error(const QString& text) override { ui::error(text); }
  // At most every 20 ms, so a file of frames runs at the link's pace.
  void events() override {
    if (!first_ && sinceEvents_.elapsed() < 20) return;
    first_ = false;
    sinceEvents_.restart();
    qApp->installEventFilter(&filter_);
    QApplication::processEvents();
    qApp->removeEventFilter(&filter_);
  }

private:
  RunInputFilter filter_;
  QElapsedTimer sinceEvents_;
  bool first_ = true;
};

// The end of every run, however it ends.
struct RunEnd {
  ~RunEnd() {
    if (Form1) Form1->stopCountdown();
    DestroyCommentWindows();
    CommandBlock.Running = false;
    WorkFile.close();
  }
};

}  // namespace

TForm94* CommentWindow(int level) {
  return level >= 0 && level <= CommandBlockState::kMaxDepth ? g_comments[level].data() : nullptr;
}

void CommentDlg(const QString& text, bool modal, int level) {
  if (level < 0 || level > CommandBlockState::kMaxDepth) return;
  QPointer<TForm94>& w = g_comments[level];
  if (!w) {
    w = new TForm94(Form1);
    w->setObjectName(QStringLiteral("CommentWindow%1").arg(level));
    w->move(w->designedPlace() + QPoint(40, 40) * level);
  }
  w->showComment(text, modal);
}

void DestroyCommentWindows() {
  // Deleting a window also nulls its slot, so the next run makes new ones, and empty slots are
  // harmless to delete.
  for (QPointer<TForm94>& w : g_comments) delete w.data();
}

void Timer1Timer() {
  if (CommandBlock.Remaining > 0) {
    --CommandBlock.Remaining;
    if (Form45) Form45->showPassed(CommandBlock.Total - CommandBlock.Remaining);
    return;
  }
  if (Form1) Form1->stopCountdown();
  if (Form45 && Form45->isVisible()) Form45->reject();
}

void JoinCommandBlockRun() {
  // A second call must not add the hook again.
  static bool done = false;
  if (done) return;
  done = true;
  AddEscapeHook(100, [] {
    CommandBlock.Running = false;
    return false;  // marking mode goes off as well
  });
}

void N76Click() {
  if (CommandBlock.Running) return;  // a run is in progress
  if (!OpenFileDialog(WorkFile, 1, false)) return;
  RunEnd end;
  const drv::KeepInput keepEsc;  // for the run's own reading of keys
  DriverPort port;
  RunWindows windows;
  cmdblock::CommandBlockInterpreter interpreter(CommandBlock, port, windows);
  interpreter.setToOem(UseInfo.FlagOem == 0);
  interpreter.run(WorkFile);
}
