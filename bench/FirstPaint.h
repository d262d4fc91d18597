// For the start-up benchmark: a program that reports, on the file
// descriptor named by KKT_BENCH_FD, the moment its main window has been
// painted for the first time, and ends there without shutting down.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>

#include <cstdlib>
#include <unistd.h>

class FirstPaint : public QObject {
public:
  // The first paint of a main window (a QMainWindow) anywhere in app.
  static void watchMainWindow(QApplication& app) { app.installEventFilter(new FirstPaint(&app)); }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !done_ && qobject_cast<QMainWindow*>(o)) {
      done_ = true;
      // after this paint has been done
      QMetaObject::invokeMethod(qApp, [] { report(); }, Qt::QueuedConnection);
    }
    return false;
  }

private:
  using QObject::QObject;
  static void report() {
    const char* fd = std::getenv("KKT_BENCH_FD");
    char byte = 'P';
    if (fd) [[maybe_unused]] auto n = ::write(std::atoi(fd), &byte, 1);
    ::_exit(0);
  }
  bool done_ = false;
};
