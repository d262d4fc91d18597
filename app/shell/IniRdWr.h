// The settings record UseInfo, the time-out globals and the section [Port].
#pragma once

#include <QString>

// A short text of at most N characters: a longer text is cut on assignment.
template <int N>
class ShortText {
public:
  static constexpr int capacity = N;
  ShortText() = default;
  ShortText(const QString& s) : s_(s.left(N)) {}
  ShortText(const char* s) : s_(QString::fromUtf8(s).left(N)) {}
  ShortText& operator=(const QString& s) {
    s_ = s.left(N);
    return *this;
  }
  operator const QString&() const { return s_; }
  const QString& str() const { return s_; }
  bool operator==(const QString& other) const { return s_ == other; }

private:
  QString s_;
};

struct TUseInfo {
  // [Port]
  ShortText<4> Psw;
  ShortText<4> DevName;
  ShortText<6> Baud;
  int FlagOem = 0;
  ShortText<15> OperName;
  bool Protocol = false;
  bool TimeAns = false;
  ShortText<80> TSERVER;
  ShortText<8> TPORT;
  int ParamList = 0;
  // The fields of the other sections follow (settings of later subsystems).
};

extern TUseInfo UseInfo;
extern int RXmin, TXmin, RXmax, TXmax;

void ReadPortSection();
void WritePortSection();
