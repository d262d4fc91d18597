// The electronic journal's walk through a control-memory image: where
// Forward and Back lead, and what stops them.
#include "JournalWalk.h"
#include "TempFiles.h"  // PrintTo of QString

#include <vector>

namespace {

using namespace memimg;

// A record at its place: kinds in byte 0, the number in bytes 1-2, its text
// from byte 17 ended by byte 0 (left off when terminated is false).
struct Record {
  // Offset of the record's byte 0 in the image; the head and the text are placed relative to it.
  int at;
  quint16 number;
  QByteArray text;
  bool terminated = true;
};

// Builds the image from zero bytes, so the bytes no record writes read as 0, a record's byte 0
// among them. The records must fit into size, because the writes do not grow the array.
QByteArray Image(int size, const std::vector<Record>& records) {
  QByteArray img(size, 0);
  for (const Record& r : records) {
    // Low byte first: the number 0x100 leaves byte 1 at 0 and puts 1 into byte 2, which the walk
    // takes for no record.
    img[r.at + 1] = char(r.number & 0xFF);
    img[r.at + 2] = char(r.number >> 8);
    for (qsizetype i = 0; i < r.text.size(); ++i) img[r.at + kJournalHead + i] = r.text[i];
    // The place is 0 already where it lies inside the image. The flag matters where it would lie
    // outside: "abcde" at 0 in 22 bytes would put its end at index 22.
    if (r.terminated) img[r.at + kJournalHead + r.text.size()] = 0;
  }
  return img;
}

// The record after one at 0 with the text "ab" starts at 20.
constexpr int kNext = kJournalHead + 3;

TEST(JournalWalk, WhereTheNextRecordIs) {
  struct Case {
    const char* what;
    QByteArray image;
    std::optional<qint64> next;
  };
  // With a head of 17 bytes the second record starts at 20 and its head takes bytes 20 to 36. An
  // image of 36 bytes is one too short for it, one of 37 is just enough.
  const Case cases[] = {
      {"two records", Image(100, {{0, 1, "ab"}, {kNext, 2, "c"}}), kNext},
      {"an empty text", Image(100, {{0, 1, ""}, {kJournalHead + 1, 2, ""}}), kJournalHead + 1},
      {"the next record's byte 1 is 0", Image(100, {{0, 1, "ab"}, {kNext, 0x100, "c"}}),
       std::nullopt},
      {"the next head ends past the image",
       Image(kNext + kJournalHead - 1, {{0, 1, "ab"}, {kNext, 2, "", false}}), std::nullopt},
      {"the next head ends with the image",
       Image(kNext + kJournalHead, {{0, 1, "ab"}, {kNext, 2, "", false}}), kNext},
      {"the text runs to the end", Image(kJournalHead + 5, {{0, 1, "abcde", false}}), std::nullopt},
      {"the byte 0 is the image's last", Image(kJournalHead + 3, {{0, 1, "ab"}}), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextJournalRecord(MemoryView(c.image), 0), c.next) << c.what;
}

TEST(JournalWalk, StartsOnlyOnAWholeHead) {
  const QByteArray img = Image(40, {{0, 1, "ab"}});
  EXPECT_TRUE(JournalWalk::start(MemoryView(img), 0));
  // 23 + 17 = 40, the last offset with room for a head. It is accepted although the bytes there
  // are 0: a start needs room, not a record.
  EXPECT_TRUE(JournalWalk::start(MemoryView(img), 40 - kJournalHead));
  EXPECT_FALSE(JournalWalk::start(MemoryView(img), 40 - kJournalHead + 1));
  EXPECT_FALSE(JournalWalk::start(MemoryView(img), -1));
  EXPECT_FALSE(JournalWalk::start(MemoryView(), 0));
}

TEST(JournalWalk, ForwardAndBack) {
  // three records at 0, 20 and 39; the fourth's byte 1 is 0
  const QByteArray img = Image(200, {{0, 7, "ab"}, {20, 8, "c"}, {39, 9, ""}, {57, 0, "x"}});
  struct Step {
    char move;  // f forward, b back
    bool moved;
    // The position after the move; a refused move must leave it where it was.
    qint64 at;
  };
  // Both ends are tried and then left again, so a refused move must not spoil the starts kept for
  // the way back.
  const Step steps[] = {{'b', false, 0}, {'f', true, 20}, {'f', true, 39}, {'f', false, 39},
                        {'b', true, 20}, {'b', true, 0},  {'b', false, 0}, {'f', true, 20}};
  auto walk = JournalWalk::start(MemoryView(img), 0);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->current(), 0);
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(s.move == 'f' ? walk->forward() : walk->back(), s.moved) << "step " << n;
    EXPECT_EQ(walk->current(), s.at) << "step " << n;
    ++n;
  }
}

TEST(JournalWalk, BackReachesOnlyTheStartsKept) {
  // records of an empty text, one after another
  constexpr int kRecords = 130, kSize = kJournalHead + 1;
  std::vector<Record> records;
  for (int i = 0; i < kRecords; ++i) records.push_back({i * kSize, quint16(i + 1), ""});
  // One more stretch of 18 zero bytes holds a whole head, so the walk stops on a byte 1 of 0 and
  // not on the image's end.
  const QByteArray img = Image(kRecords * kSize + kSize, records);
  auto walk = JournalWalk::start(MemoryView(img), 0);
  ASSERT_TRUE(walk);
  int forward = 0;
  while (walk->forward()) ++forward;
  EXPECT_EQ(forward, kRecords - 1);
  EXPECT_EQ(walk->current(), (kRecords - 1) * kSize);
  int back = 0;
  while (walk->back()) ++back;
  // The current record's start is among those kept, hence one step fewer than kMaxKept. kRecords
  // has to stay above kMaxKept, or no start would be dropped.
  EXPECT_EQ(back, int(JournalWalk::kMaxKept) - 1);
  EXPECT_EQ(walk->current(), (kRecords - int(JournalWalk::kMaxKept)) * kSize);
}

TEST(JournalWalk, Names) {
  struct Case {
    QString (*name)(int);
    int index;
    const char* text;
  };
  // An index without a name of its own, negative ones too, gives the general word and the number.
  const Case cases[] = {
      {JournalOperationName, 0, "Продажа"},    {JournalOperationName, 5, "Сторн.покупка"},
      {JournalOperationName, 6, "Операция 6"}, {JournalOperationName, -1, "Операция -1"},
      {JournalPaymentName, 0, "Наличные"},     {JournalPaymentName, 4, "Платежная карта 3"},
      {JournalPaymentName, 5, "Платеж 5"},     {JournalPaymentName, 15, "Платеж 15"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name(c.index), QString::fromUtf8(c.text)) << c.index;
}

}  // namespace
