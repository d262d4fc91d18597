#include "Unit53.h"

#include "Globals.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TForm53* Form53 = nullptr;

namespace {
const QByteArray kPoll("\x10\x30", 2);
const QByteArray kAfterInterrupt("\x10\x36", 2);
const QByteArray kInterrupt("\x1b", 1);
}  // namespace

TForm53::TForm53(QWidget* parent) : KktDialog(QStringLiteral("Чтение дампа памяти"), parent) {
  bindForm(Form53);
  auto* layout = new QVBoxLayout(this);
  auto* counters = new QHBoxLayout;
  Label2 = new QLabel(QStringLiteral("0"), this);
  Label1 = new QLabel(QStringLiteral("0%"), this);
  counters->addWidget(Label2);
  counters->addStretch();
  counters->addWidget(Label1);
  layout->addLayout(counters);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  layout->addWidget(ProgressBar1);
  Button1 = new QPushButton(QStringLiteral("&Прервать"), this);
  Button1->setAutoDefault(false);
  // With focus on the button, key presses reach it before the dialog, so Escape is caught in
  // eventFilter too.
  Button1->installEventFilter(this);
  layout->addWidget(Button1, 0, Qt::AlignHCenter);
  // The result is read at the click, so WaitOperationEnd can change it after construction.
  connect(Button1, &QPushButton::clicked, this, [this] { interrupt(button1ModalResult); });
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (timerHandler_)
      timerHandler_();
    else if (receivePump_)
      receivePump_();
  });
  setFixedWidth(360);
}

void TForm53::showProgress(const QString& caption, int minimum, int maximum) {
  Button1->hide();
  setWindowTitle(caption);
  if (minimum <= maximum) ProgressBar1->setRange(minimum, maximum);
  ProgressBar1->setValue(minimum);
  show();
}

void TForm53::setProgress(int position) {
  ProgressBar1->setValue(position);
  ProgressBar1->repaint();
}

void TForm53::hideProgress() {
  hide();
  Button1->show();
}

int TForm53::execTicking() {
  Timer1->start();
  const int result = ui::exec(*this);
  Timer1->stop();
  return result;
}

void TForm53::stopTicking() { Timer1->stop(); }

void TForm53::showUpload(const QString& caption, int chars) {
  setWindowTitle(caption);
  ProgressBar1->setRange(0, chars);
  ProgressBar1->setValue(0);
  Label1->setText(QStringLiteral("0%"));
  Label2->setText(QStringLiteral("0"));
}

int TForm53::advanceUpload(int chars, int& maximum) {
  ProgressBar1->setValue(ProgressBar1->value() + chars);
  maximum = qMax(1, ProgressBar1->maximum());
  return ProgressBar1->value();
}

void TForm53::showUploaded(qint64 bytes, qint64 percent) {
  Label2->setText(QString::number(bytes));
  Label1->setText(QString::number(percent) + u'%');
  repaint();
}

void TForm53::showAnswerWait(const QString& caption) {
  setWindowTitle(caption);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  Label1->hide();
  Label2->hide();
}

void TForm53::stepAnswerWait() { ProgressBar1->setValue((ProgressBar1->value() + 1) % 100); }

void TForm53::endAnswerWait() {
  Label1->show();
  Label2->show();
}

void TForm53::Timer1TimerO() {
  int status = 0;
  drv::GetCommStatus(&status);
  int pos = ProgressBar1->value() + 1;
  if (pos >= ProgressBar1->maximum()) pos = 0;
  ProgressBar1->setValue(pos);
  // read whether bytes wait or not: a link the peer closed shows at once
  const qint32 got = status == 0 ? drv::ReadComm(ExchangeBuffer.data(), kExchangeBufferSize) : -1;
  if (got < 0) return endOnLostLink();
  if (got > 0) {
    silent_.restart();
    if (static_cast<unsigned char>(ExchangeBuffer[0]) & 0x08) {
      done(mrOk);
      return;
    }
  }
  if (silent_.hasExpired(silenceLimitMs) || waited_.hasExpired(waitLimitMs)) {
    interrupt(mrCancel);
    return;
  }
  if (drv::WriteComm(kPoll) < 0) endOnLostLink();
}

// The driver's last error stays the link's own.
void TForm53::endOnLostLink() {
  linkLost_ = true;
  done(mrCancel);
}

void TForm53::interrupt(int modalResult) {
  drv::WriteComm(kInterrupt);
  if (interruptHook_) interruptHook_();
  done(modalResult);
}

void TForm53::done(int result) {
  Timer1->stop();
  KktDialog::done(result);
}

void TForm53::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // QDialog's own Escape handling would close the window without sending the interrupt byte.
    interrupt(mrCancel);
    return;
  }
  KktDialog::keyPressEvent(event);
}

bool TForm53::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Button1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    interrupt(mrCancel);
    return true;
  }
  return KktDialog::eventFilter(watched, event);
}

void WaitOperationEnd() {
  if (!Form53) return;
  // the command still running goes into the protocol before the polls and
  // the last answer's request take its place in the driver
  QByteArray frame;
  if (drv::GetCommand(frame)) AddToProtocol(frame, true);
  TForm53& f = *Form53;
  f.setTimerHandler([&f] { f.Timer1TimerO(); });
  f.setWindowTitle(QStringLiteral("Ожидание окончания операции"));
  f.ProgressBar1->setRange(0, 400);
  f.ProgressBar1->setValue(0);
  f.linkLost_ = false;
  f.waited_.start();
  f.silent_.start();
  f.Timer1->start();
  f.button1ModalResult = mrCancel;
  f.Label1->hide();
  f.Label2->hide();
  const int result = ui::exec(f);
  f.button1ModalResult = mrOk;
  f.Label1->show();
  f.Label2->show();
  f.Timer1->stop();
  f.setTimerHandler({});
  if (f.linkLost_) return;
  if (result == mrCancel) drv::WriteComm(kAfterInterrupt);
  drv::GetLastAnswer();
}

int WaitOutOperation() {
  if (!Form53) return KKT_STILL_RUNNING;
  WaitOperationEnd();
  return drv::GetLastDllError();
}
