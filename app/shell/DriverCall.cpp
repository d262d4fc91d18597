// Driver calls off the window thread: the window keeps painting while the
// register works, and a command still running is waited out.
#include "MainDef.h"
#include "Unit53.h"
#include "kktdrv.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace drv {

namespace {

// A note shows once a call has lasted this long.
constexpr int kNoteDelayMs = 400;

// One thread runs every call, one at a time, for the whole run.
class CallThread {
public:
  ~CallThread() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void start(const std::function<void()>& job, QAbstractEventDispatcher* dispatcher) {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    job_ = &job;
    dispatcher_ = dispatcher;
    done_.store(false, std::memory_order_relaxed);
    wake_.notify_all();
  }
  // True once the job returned; what it wrote is visible to the caller then.
  bool done() const { return done_.load(std::memory_order_acquire); }
  void wait() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return done(); });
  }
  void waitFor(std::chrono::milliseconds ms) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, ms, [this] { return done(); });
  }

private:
  void loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || job_; });
      if (!job_) return;
      const std::function<void()>* job = std::exchange(job_, nullptr);
      lock.unlock();
      (*job)();
      lock.lock();
      done_.store(true, std::memory_order_release);
      wake_.notify_all();
      if (dispatcher_) dispatcher_->wakeUp();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  const std::function<void()>* job_ = nullptr;
  QAbstractEventDispatcher* dispatcher_ = nullptr;
  std::atomic<bool> done_{true};
  bool stop_ = false;
};

CallThread& callThread() {
  static CallThread t;
  return t;
}

int g_depth = 0;  // calls of the window thread under way
int g_keepInput = 0;
bool g_waitedOut = false;
std::atomic<bool> g_inProgress{false};
QString g_note;

// What the window thread does not act on while a call runs.
constexpr QEvent::Type kUserInput[] = {
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::MouseMove,
    QEvent::NonClientAreaMouseButtonPress,
    QEvent::NonClientAreaMouseButtonRelease,
    QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::Wheel,
    QEvent::ContextMenu,
    QEvent::InputMethod,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TouchCancel,
    QEvent::TabletPress,
    QEvent::TabletRelease,
    QEvent::TabletMove,
    QEvent::DragEnter,
    QEvent::DragMove,
    QEvent::Drop,
};

// During a call: input that reaches a window anyway is dropped, and a window
// closed is closed once the call has ended.
class CallFilter : public QObject {
public:
  std::vector<QPointer<QWidget>> closed;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (std::find(std::begin(kUserInput), std::end(kUserInput), type) != std::end(kUserInput))
      return true;
    if (type == QEvent::Close && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      closed.emplace_back(static_cast<QWidget*>(watched));
      event->ignore();
      return true;
    }
    return false;
  }
};

std::unique_ptr<QWidget> makeNote(const QString& text) {
  auto note = std::make_unique<QFrame>(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
  note->setObjectName(QStringLiteral("CallNote"));
  note->setAttribute(Qt::WA_ShowWithoutActivating);
  note->setFrameStyle(QFrame::Box | QFrame::Raised);
  auto* layout = new QVBoxLayout(note.get());
  layout->setContentsMargins(24, 16, 24, 16);
  layout->addWidget(new QLabel(text, note.get()));
  note->adjustSize();
  QRect area;
  if (QWidget* w = QApplication::activeWindow())
    area = w->frameGeometry();
  else if (QScreen* s = QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  note->move(area.center() - note->rect().center());
  note->show();
  return note;
}

bool onWindowThread() {
  const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread();
}

template <class F>
detail::AnyFunction any(F* f) {
  return reinterpret_cast<detail::AnyFunction>(f);
}

// Functions whose 64609 is not an operation the register goes on with: the
// connection (closed again), the last answer (the wait's own), raw frames
// (the command block's rules) and the bill acceptor (a device of its own).
bool waitedOut(detail::AnyFunction f) {
  const detail::AnyFunction kOwnEnd[] = {
      any(&::OpenDLLPlus),     any(&::OpenTCPDLL),  any(&::GetLastAnswer),   any(&::DllComWrite),
      any(&::SetBillAcceptor), any(&::SetBillType), any(&::RunBillAcceptor),
  };
  return std::find(std::begin(kOwnEnd), std::end(kOwnEnd), f) == std::end(kOwnEnd);
}

// The window thread meanwhile paints and takes posted events and termination
// requests; input waits in the window system's queue, timers wait for their
// next turn after the call.
constexpr QEventLoop::ProcessEventsFlags kDuringCall =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;

// Input queued during the call reaches the window in two turns (the window
// system's queue, read only once the loop is woken, then Qt's): both are
// taken while the filter drops what they bring.
void dropInputQueued() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int turn = 0; turn < 2; ++turn) {
    dispatcher->wakeUp();
    dispatcher->processEvents(QEventLoop::X11ExcludeTimers);
  }
}

int runOnCallThread(const std::function<int()>& call) {
  const BusyCursor busy;
  ++g_depth;
  CallFilter filter;
  qApp->installEventFilter(&filter);
  int rc = 0;
  const std::function<void()> job = [&] { rc = call(); };
  std::unique_ptr<QWidget> note;
  QElapsedTimer since;
  since.start();
  g_inProgress.store(true);
  callThread().start(job, QAbstractEventDispatcher::instance());
  // an ended loop (a termination request) does not end this wait
  while (!callThread().done()) {
    if (g_note.isEmpty() || note) {
      QCoreApplication::processEvents(kDuringCall | QEventLoop::WaitForMoreEvents);
      continue;
    }
    QCoreApplication::processEvents(kDuringCall);
    if (since.hasExpired(kNoteDelayMs))
      note = makeNote(g_note);
    else
      callThread().waitFor(std::chrono::milliseconds(10));
  }
  g_inProgress.store(false);
  note.reset();
  // keys and clicks made during the call are dropped: none starts a command
  // after it, unless a loop that reads them between its calls runs
  if (g_keepInput == 0) dropInputQueued();
  qApp->removeEventFilter(&filter);
  --g_depth;
  for (const QPointer<QWidget>& w : filter.closed)
    if (w) QMetaObject::invokeMethod(w.data(), &QWidget::close, Qt::QueuedConnection);
  return rc;
}

}  // namespace

KeepInput::KeepInput() { ++g_keepInput; }
KeepInput::~KeepInput() { --g_keepInput; }

CallNote::CallNote(const QString& text) : before_(std::exchange(g_note, text)) {}
CallNote::~CallNote() { g_note = before_; }

bool callInProgress() { return g_inProgress.load(); }
bool lastCallWaitedOut() { return g_waitedOut; }

namespace detail {

int run(const std::function<int()>& call, AnyFunction which) {
  if (!onWindowThread()) return call();  // a call inside a call, or no window
  if (g_depth > 0) {
    // an event handler run during a call: after it, never beside it
    callThread().wait();
    return call();
  }
  g_waitedOut = false;
  const int rc = runOnCallThread(call);
  if (rc != KKT_STILL_RUNNING || !waitedOut(which)) return rc;
  const int end = WaitOutOperation();
  g_waitedOut = true;
  return end;
}

}  // namespace detail

}  // namespace drv
