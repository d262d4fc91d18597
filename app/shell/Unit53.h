// TForm53: the long-operation wait window; the monitor-mode receive pump
// runs on its timer as well.
#pragma once

#include "Dialogs.h"

#include <QElapsedTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TForm53 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm53(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  QProgressBar* ProgressBar1;
  QTimer* Timer1;

  // What Timer1 runs; without a handler (outside the wait), the receive pump.
  void setTimerHandler(std::function<void()> handler) { timerHandler_ = std::move(handler); }
  void setReceivePump(std::function<void()> pump) { receivePump_ = std::move(pump); }
  const std::function<void()>& receivePump() const { return receivePump_; }
  // Run after the interrupt byte is sent (sets the monitor exchange's Done).
  void setInterruptHook(std::function<void()> hook) { interruptHook_ = std::move(hook); }
  bool timerHandlerIsPump() const { return !timerHandler_; }

  // As a plain progress window: captioned, without its button, the bar at
  // minimum (of minimum..maximum; the range kept when minimum > maximum),
  // then at each position; hidden, the button back.
  void showProgress(const QString& caption, int minimum, int maximum);
  void setProgress(int position);
  void hideProgress();

  // Shown modally while Timer1 runs its handler; the modal result.
  int execTicking();
  void stopTicking();

  // The monitor's upload: captioned, the bar at 0 of chars, "0%" and "0";
  // the bar moved on by chars (the new position and the maximum, at least
  // 1); the bytes and the percent done shown.
  void showUpload(const QString& caption, int chars);
  int advanceUpload(int chars, int& maximum);
  void showUploaded(qint64 bytes, qint64 percent);
  // The monitor's answer wait: captioned, the bar turning round 0..99 one
  // step each time, the labels hidden until it ends.
  void showAnswerWait(const QString& caption);
  void stepAnswerWait();
  void endAnswerWait();

  void Timer1TimerO();  // the wait poll
  void interrupt(int modalResult);
  void done(int result) override;  // FormClose: the timer stops

  int button1ModalResult = mrOk;
  // Deadlines of the wait: a register that sends nothing to the polls for
  // silenceLimitMs, or is not done within waitLimitMs, ends the wait as an
  // interrupt does.
  int silenceLimitMs = 10000;
  int waitLimitMs = 3600 * 1000;
  // The last wait ended on a poll that found the link closed.
  bool linkLost() const { return linkLost_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend void WaitOperationEnd();
  void endOnLostLink();
  QElapsedTimer waited_;
  bool linkLost_ = false;
  QElapsedTimer silent_;
  std::function<void()> timerHandler_;
  std::function<void()> receivePump_;
  std::function<void()> interruptHook_;
};

extern TForm53* Form53;

// Waits in the modal window until the register reports the end of a long
// operation or the user interrupts it, then fetches the last answer. A poll
// that finds the link closed ends it at once, and nothing more is sent.
void WaitOperationEnd();
// A command that returned 64609 waited out: its result is the register's
// last answer (or the link's failure); 64609 again when there is no window.
int WaitOutOperation();
