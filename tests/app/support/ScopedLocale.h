// The default locale for a scope (the Russian one, the program's own when the
// system has none, unless told otherwise); the one before comes back at its end.
#pragma once

#include <QLocale>

class ScopedLocale {
public:
  explicit ScopedLocale(const QLocale& locale = QLocale(QLocale::Russian, QLocale::Russia)) {
    QLocale::setDefault(locale);
  }
  ~ScopedLocale() { QLocale::setDefault(old_); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
  QLocale old_;  // the default before
};
