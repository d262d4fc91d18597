// The oracle of the fault campaign: what the program showed the user for
// one command against what the register did with it. Widgets-free, so its
// rules are tested as a table.
#pragma once

#include "kktemu.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace faultday {

// What the user saw during one command.
struct Seen {
  QStringList errors;  // error boxes ("Ошибка при выполнении команды (...)." and others)
  QStringList notes;         // warnings and information
  bool windowShown = false;  // the command's answer window
  QStringList values;        // its values as shown
  bool waitShown = false;    // the long-operation wait window
  bool waitStuck = false;    // it was still open long after the register had ended
};

// What the register did: the runs of the command's code in that time.
struct Did {
  std::vector<kktemu::Executed> runs;
  int done() const;
  // The data fields of the last run that was done.
  std::vector<std::string> lastData() const;
};

struct Expect {
  const char* window = nullptr;  // the answer window the command shows on success
  int firstField = 5;            // the answer field its first value shows
};

// A box that says how to find out what became of a command whose end is
// not known (the register's last answer, its tape, a report).
bool SaysHowToFindOut(const QString& text);

// The disagreement, or nullopt when what was shown is what the register did.
std::optional<std::string> Judge(const Seen& seen, const Did& did, const Expect& expect);

// "what the user saw" and "what the register did", for a report line.
std::string DescribeSeen(const Seen& seen);
std::string DescribeDid(const Did& did);

}  // namespace faultday
