// Types the subsystems share: the cut-to-length texts of the settings record
// and the department and goods tables.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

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
  ShortText& operator=(const char* s) { return *this = QString::fromUtf8(s); }
  operator const QString&() const { return s_; }
  const QString& str() const { return s_; }
  bool isEmpty() const { return s_.isEmpty(); }
  bool operator==(const QString& other) const { return s_ == other; }

private:
  QString s_;
};

// One department of the department table.
struct DeptRecord {
  quint8 Index = 0;  // department number
  ShortText<22> Name;
  quint8 Param1 = 0;  // 3 when read from the register; not kept in the file
};

// One goods entry of a department.
struct GoodsRecord {
  static constexpr quint8 kEnd = 255;  // Index: end of the department's list
  quint8 Index = 0;
  quint8 Flag = 0;  // 0 goods, 1 component
  ShortText<20> Name;
};

// Sums of the department document (section [DEPART] and the layout sections).
struct TDeptDocSums {
  std::array<qint32, 16> PaySum{};  // hundredths per payment index
  quint8 TailCount = 0;             // components in use, 0..6
  std::array<quint8, 6> Tail{};     // component numbers
  std::array<qint32, 6> TailSum{};  // hundredths per component
  quint8 Depart = 0;                // department of the document
  quint8 Document = 0;              // goods item of the document
};

// The department and goods table (section [DEPART]).
struct TDeptTable {
  static constexpr int kDepartments = 11;
  static constexpr int kGoods = 6;
  quint8 NumDep = 0;  // department records in use
  std::array<DeptRecord, kDepartments> Departments{};
  std::array<std::array<GoodsRecord, kGoods>, kDepartments> Goods{};  // row i: department i
};
