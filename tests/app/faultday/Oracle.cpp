/*
 * Holds the record of what was shown against the runs of the command and words the first
 * disagreement found. Judge goes from the stuck wait window to the count of successful runs and
 * then to the values of the answer window, where each check relies on the ones before it having
 * passed. DescribeSeen and DescribeDid put the same two records into words. No state is kept
 * between calls.
 */
#include "Oracle.h"

#include <algorithm>

namespace faultday {

namespace {

// Two texts of one value: equal as numbers when both are numbers ("00001"
// in the answer is the 1 a word window shows), else as texts.
bool sameValue(const QString& shown, const QString& answered) {
  bool a = false, b = false;
  const double x = shown.trimmed().toDouble(&a);
  const double y = answered.trimmed().toDouble(&b);
  if (a && b) return x == y;
  return shown.trimmed() == answered.trimmed();
}

std::string quoted(const QString& s) { return '"' + s.toStdString() + '"'; }

}  // namespace

int Did::done() const {
  return int(std::count_if(runs.begin(), runs.end(),
                           [](const kktemu::Executed& e) { return e.error == 0; }));
}

std::vector<std::string> Did::lastData() const {
  for (auto it = runs.rbegin(); it != runs.rend(); ++it)
    if (it->error == 0) return it->data;
  return {};
}

bool SaysHowToFindOut(const QString& text) {
  // the ways a user has to learn a command's end: the last answer's request,
  // the register's numbers or its tape
  static const char* const kWays[] = {"Запрос последнего ответа", "Запрос посл.номеров",
                                      "проверьте по ленте", "Проверьте по ленте"};
  return std::any_of(std::begin(kWays), std::end(kWays),
                     [&](const char* w) { return text.contains(QString::fromUtf8(w)); });
}

std::optional<std::string> Judge(const Seen& seen, const Did& did, const Expect& expect) {
  if (seen.waitStuck) return std::string("the wait window did not end");
  const int done = did.done();
  // an error after the answer window is about what followed the command
  const bool failed = !seen.errors.empty() && !(expect.window && seen.windowShown);
  // Only runs with error 0 count: a refused run followed by a successful repeat is one and passes
  // here.
  if (done > 1) return "the register did it " + std::to_string(done) + " times";
  // One box among several that says how to find out is enough to accept a failure message for a
  // command that was done.
  if (failed && done == 1 && std::none_of(seen.errors.begin(), seen.errors.end(), SaysHowToFindOut))
    return std::string("shown failed, the register did it");
  if (!failed && done == 0) return std::string("shown done, the register did not do it");
  if (failed || !expect.window) return std::nullopt;
  if (!seen.windowShown) return std::string("done, its answer window not shown");
  // Exactly one run succeeded once this point is reached, so lastData is the answer of that run.
  const std::vector<std::string> data = did.lastData();
  for (qsizetype i = 0; i < seen.values.size(); ++i) {
    // Answer field 5 is data[0]: with firstField 6 the second value (i = 1) is held against
    // data[2]. A field past the end compares as "(none)".
    const std::size_t field = std::size_t(expect.firstField - 5 + i);
    const QString answered =
        field < data.size() ? QString::fromStdString(data[field]) : QStringLiteral("(none)");
    if (!sameValue(seen.values[i], answered))
      return "value " + std::to_string(i + 1) + " shown " + quoted(seen.values[i]) +
             ", the register answered " + quoted(answered);
  }
  return std::nullopt;
}

std::string DescribeSeen(const Seen& seen) {
  std::string s;
  if (!seen.errors.isEmpty())
    s = "the message " + quoted(seen.errors.join(QStringLiteral(" / ")));
  else if (seen.windowShown)
    s = "done, the answer window " + quoted(seen.values.join(u' '));
  else
    s = "done";
  if (seen.waitShown) s += " (after the wait window)";
  if (!seen.notes.isEmpty()) s += ", then " + quoted(seen.notes.join(QStringLiteral(" / ")));
  return s;
}

std::string DescribeDid(const Did& did) {
  if (did.runs.empty()) return "did not run it";
  std::string s;
  // Runs keep their order: a refusal with error 3 and then a success reads: refused it (3); did
  // it, answering "00001".
  for (const kktemu::Executed& e : did.runs) {
    if (!s.empty()) s += "; ";
    if (e.error != 0) {
      s += "refused it (" + std::to_string(e.error) + ")";
      continue;
    }
    s += "did it";
    if (!e.data.empty()) {
      s += ", answering";
      for (const std::string& d : e.data) s += " \"" + d + '"';
    }
  }
  return s;
}

}  // namespace faultday
