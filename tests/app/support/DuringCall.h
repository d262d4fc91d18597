// Runs a probe on the window thread while a driver call is under way: posted
// from a helper thread every 20 ms until it returns true or the time runs
// out (the window thread takes posted events while it waits for a call).
#pragma once

#include "MainDef.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class DuringCall {
public:
  explicit DuringCall(std::function<bool()> probe, int limitMs = 10000)
      : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_, probe = std::move(probe), limitMs] {
      const QDeadlineTimer deadline(limitMs);
      while (!state->held && !state->stop && !deadline.hasExpired()) {
        if (drv::callInProgress())
          QMetaObject::invokeMethod(
              qApp,
              [state, probe] {
                if (!state->held && drv::callInProgress() && probe()) state->held = true;
              },
              Qt::QueuedConnection);
        QThread::msleep(20);
      }
    });
  }
  ~DuringCall() { finish(); }
  DuringCall(const DuringCall&) = delete;
  DuringCall& operator=(const DuringCall&) = delete;

  // Stops the polling; true when the probe held during a call.
  bool finish() {
    state_->stop = true;
    if (thread_.joinable()) thread_.join();
    QCoreApplication::processEvents();  // probes still posted find no call
    return state_->held;
  }

private:
  struct State {
    std::atomic<bool> held{false};
    std::atomic<bool> stop{false};
  };
  std::shared_ptr<State> state_;
  std::thread thread_;
};
