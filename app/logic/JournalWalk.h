// The electronic journal of a control-memory image, walked record by record:
// a record is a head of 17 bytes (the payment kind in the high half and the
// operation in the low bits of byte 0, the document number, the date, the
// time, the sum) and its text up to byte 0; the next record follows that
// byte 0 while the next record's byte 1 is not 0. Nothing is read outside
// the view. Needs only Qt Core.
#pragma once

#include "MemoryFields.h"

#include <QString>
#include <deque>
#include <optional>

namespace memimg {

inline constexpr int kJournalHead = 17;

// The record after the one at p; none when p's text runs to the end of the
// view or the next record is not whole there or its byte 1 is 0.
std::optional<qint64> NextJournalRecord(const MemoryView& m, qint64 p);

// Forward to the next record, back along the records shown; only the last
// kMaxKept starts are remembered.
class JournalWalk {
public:
  static constexpr std::size_t kMaxKept = 99;
  // The walk from the record at first; none when its head is not whole in m.
  static std::optional<JournalWalk> start(const MemoryView& m, qint64 first);

  qint64 current() const { return shown_.back(); }
  // To the next record; false (staying) at the last.
  bool forward();
  // To the record shown before; false (staying) at the first kept.
  bool back();

private:
  JournalWalk(const MemoryView& m, qint64 first) : m_(m), shown_{first} {}
  MemoryView m_;
  std::deque<qint64> shown_;
};

// The names of a record's operation (byte 0 bits 0-2) and payment kind
// (byte 0 bits 4-7).
QString JournalOperationName(int index);
QString JournalPaymentName(int index);

}  // namespace memimg
