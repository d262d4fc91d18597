#include "JournalWalk.h"

namespace memimg {

namespace {

const char* const kOperationNames[] = {"Продажа",       "Сторн.продажа", "Возврат",
                                       "Сторн.возврат", "Покупка",       "Сторн.покупка"};
const char* const kPaymentNames[] = {"Наличные", "Кредит", "Платежная карта 1", "Платежная карта 2",
                                     "Платежная карта 3"};

template <std::size_t N>
QString NameOf(const char* const (&names)[N], int index, const char* other) {
  return index >= 0 && index < int(N) ? QString::fromUtf8(names[index])
                                      : QString::fromUtf8(other).arg(index);
}

}  // namespace

std::optional<qint64> NextJournalRecord(const MemoryView& m, qint64 p) {
  const qint64 end = p + kJournalHead + m.text(p + kJournalHead, m.size(), '\0').size();
  const qint64 next = end + 1;  // after the text's byte 0, when the image holds it
  if (m.has(end, 1) && m.has(next, kJournalHead) && m.byte(next + 1) != 0) return next;
  return std::nullopt;
}

std::optional<JournalWalk> JournalWalk::start(const MemoryView& m, qint64 first) {
  if (!m.has(first, kJournalHead)) return std::nullopt;
  return JournalWalk(m, first);
}

bool JournalWalk::forward() {
  const auto next = NextJournalRecord(m_, current());
  if (!next) return false;
  shown_.push_back(*next);
  if (shown_.size() > kMaxKept) shown_.pop_front();  // the oldest start is forgotten
  return true;
}

bool JournalWalk::back() {
  if (shown_.size() < 2) return false;
  shown_.pop_back();
  return true;
}

QString JournalOperationName(int index) { return NameOf(kOperationNames, index, "Операция %1"); }

QString JournalPaymentName(int index) { return NameOf(kPaymentNames, index, "Платеж %1"); }

}  // namespace memimg
