/*
 * Drives a seeded day of menu commands against an emulated register and counts where the screen
 * and the register disagree. runDay starts a fresh register and the program; in each step choose
 * picks a command from the register's snapshot and the day's notes, arm may set a fault, and
 * CampaignUi answers the dialogs. What the emulator then ran goes to track, which updates the
 * notes, and to Judge, together with what CampaignUi saw. One generator feeds all the draws, so a
 * change in the tables or in the order of draws changes the day that a seed gives.
 */
#include "FaultDay.h"

#include "AnswerWindow.h"
#include "Connection.h"
#include "DateTexts.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"
#include "Unit10.h"
#include "Unit12.h"
#include "Unit15.h"
#include "Unit27.h"
#include "Unit28.h"
#include "Unit4.h"
#include "Unit43.h"
#include "Unit48.h"
#include "Unit5.h"
#include "Unit53.h"
#include "Unit7.h"
#include "Unit8.h"
#include "kktdrv_errors.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

namespace faultday {

namespace {

// Both ends are included, and lo must not exceed hi. The mapping from generator to number is left
// to the standard library, so a seed can give another day when built with another one.
int uniform(std::mt19937_64& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}
template <class T, std::size_t N>
const T& pick(std::mt19937_64& rng, const T (&a)[N]) {
  // The last index is N - 1 because uniform includes its upper end.
  return a[std::size_t(uniform(rng, 0, int(N) - 1))];
}

// The time-outs of the campaign's settings file, in seconds: the normal pair
// and the long pair (the report pair is the program's own, 1 and 2). A
// delay or a long operation outlasts them all.
constexpr int kAnswerSec = 1, kSendSec = 1, kLongAnswerSec = 2, kLongSendSec = 1;
// A time beyond the answer time-out the command runs under: the long pair's
// for the X and Z reports and free-form prints, the normal or report pair's
// (both 1 s) for the others.
int beyondMs(std::mt19937_64& rng, uint8_t code);
constexpr int kLineMs = 20;  // a fifth of the register's, as the time-outs are

const char* const kNoise[] = {"\x15", "\x06", "?", "\x15\x15", "\xFF"};
const int kRefusals[] = {KKT_R_BUSY, KKT_R_MODE, KKT_R_PARAM};

// Each kind: its name and how it is armed for the command of this code.
struct FaultRow {
  Fault fault;
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and get the
  // emulator, the generator and the command code passed in. Delay and Long use the code, since
  // their length hangs on the time-out the command runs under.
  void (*arm)(kktemu::Server&, std::mt19937_64&, uint8_t code);
};
using R = std::mt19937_64;
using S = kktemu::Server;
// clang-format off
const FaultRow kFaults[] = {
    {Fault::None, "none", [](S&, R&, uint8_t) {}},
    {Fault::Delay, "delay", [](S& e, R& r, uint8_t code) { e.delayAnswers(beyondMs(r, code)); }},
    {Fault::ShortDelay, "short-delay", [](S& e, R& r, uint8_t) { e.delayAnswers(uniform(r, 50, 500)); }},
    {Fault::Drop, "drop", [](S& e, R&, uint8_t) { e.dropAnswers(); }},
    {Fault::Corrupt, "corrupt", [](S& e, R& r, uint8_t) { e.corruptAnswers(uniform(r, 1, 4)); }},
    {Fault::Nak, "nak", [](S& e, R& r, uint8_t) { e.nakCommands(uniform(r, 1, 4)); }},
    {Fault::Noise, "noise", [](S& e, R& r, uint8_t) { e.noiseAfterAck(pick(r, kNoise)); }},
    {Fault::Refuse, "refuse", [](S& e, R& r, uint8_t) { e.refuseCommand(1, pick(r, kRefusals)); }},
    {Fault::Close, "close", [](S& e, R&, uint8_t) { e.closeConnection(false); }},
    {Fault::CloseMid, "close-mid", [](S& e, R&, uint8_t) { e.closeConnection(true); }},
    {Fault::Silence, "silence", [](S& e, R&, uint8_t) { e.silence(true); }},
    {Fault::Long, "long", [](S& e, R& r, uint8_t code) { e.makeLong(code, beyondMs(r, code)); }},
    {Fault::SlowLine, "slow-line", [](S& e, R& r, uint8_t) { e.slowLine(uniform(r, 20, 40)); }},
    {Fault::Restart, "restart", [](S&, R&, uint8_t) {}},  // between commands: killAndRestart
};
// clang-format on

int beyondMs(std::mt19937_64& rng, uint8_t code) {
  const bool longPair = code == 0x22 || code == 0x23 || code == 0x84;
  // For 0x22 this gives 2000 + 300..1000, so 2300 to 3000 ms against a 2 s time-out; for 0x11 it
  // gives 1300 to 2000 ms against 1 s. The margin of at least 300 ms keeps the fault clearly on
  // the late side.
  return (longPair ? kLongAnswerSec : kAnswerSec) * 1000 + uniform(rng, 300, 1000);
}

// The kinds the program as landed passes (tools/test.sh runs them): all.
constexpr Fault kLanded[] = {Fault::Delay,   Fault::ShortDelay, Fault::Drop,  Fault::Nak,
                             Fault::Noise,   Fault::Refuse,     Fault::Close, Fault::CloseMid,
                             Fault::Corrupt, Fault::Silence,    Fault::Long,  Fault::SlowLine,
                             Fault::Restart};

constexpr int kFaultPercent = 40;    // commands with a fault armed
constexpr int kRestartPercent = 3;   // kill and restart before a command
constexpr int kWaitGuardMs = 30000;  // a wait window still open then is a hang: interrupted

// These errors mean that the connection itself is gone and must be made again. After others, such
// as a time-out, the link is kept and the next command uses it as it is.
bool linkLost(int code) {
  return code == KKT_E_CLOSED || code == KKT_E_NOT_OPEN || code == KKT_E_WRITE ||
         code == KKT_E_REFUSED;
}

// Takes amounts of zero or more: 1050 becomes "10.50" and 7 becomes "0.07", the remainder being
// padded to two digits. A negative amount would put a sign into the remainder too.
QString money(long hundredths) {
  return QString::number(hundredths / 100) + u'.' +
         QStringLiteral("%1").arg(hundredths % 100, 2, 10, QChar(u'0'));
}

// Rounds instead of truncating, since a decimal fraction is seldom exact in binary: 0.29 * 100
// comes out just below 29 and a plain cast would give 28. Text that is not a number counts as 0.
long hundredths(const QString& text) { return std::lround(text.toDouble() * 100); }

}  // namespace

const char* FaultName(Fault f) {
  for (const FaultRow& r : kFaults)
    if (r.fault == f) return r.name;
  return "?";
}

// Repeated names are kept and weigh the later draw: "delay,delay,drop" makes a delay twice as
// likely as a drop. "none" beside other kinds adds nothing, so "none,delay" is the same as
// "delay".
std::vector<Fault> ParseFaults(const std::string& text) {
  std::vector<Fault> out;
  std::stringstream in(text);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (name == "landed") {
      out.insert(out.end(), std::begin(kLanded), std::end(kLanded));
      continue;
    }
    if (name == "all") {
      for (const FaultRow& r : kFaults)
        if (r.fault != Fault::None) out.push_back(r.fault);
      continue;
    }
    const auto it = std::find_if(std::begin(kFaults), std::end(kFaults),
                                 [&](const FaultRow& r) { return name == r.name; });
    // One unknown name makes the whole list invalid, so a misspelt kind cannot quietly shrink a
    // campaign.
    if (it == std::end(kFaults)) return {};
    if (it->fault != Fault::None) out.push_back(it->fault);
  }
  // An empty result is the sign of an invalid list, so the valid request for no faults must come
  // back as a list holding Fault::None. Only the exact text "none" gives it.
  if (out.empty() && text != "none") return {};
  if (out.empty()) out.push_back(Fault::None);
  return out;
}

Figures& Figures::operator+=(const Figures& o) {
  commands += o.commands;
  faults += o.faults;
  mismatches += o.mismatches;
  twice += o.twice;
  restarts += o.restarts;
  days += o.days;
  found.insert(found.end(), o.found.begin(), o.found.end());
  return *this;
}

std::string SummaryLine(const Figures& f) {
  return "faultday: " + std::to_string(f.commands) + " commands, " + std::to_string(f.faults) +
         " faults injected, " + std::to_string(f.mismatches) + " mismatches, " +
         std::to_string(f.twice) + " documents printed twice";
}

std::string MismatchLine(const Mismatch& m) {
  return "faultday: mismatch at seed " + std::to_string(m.seed) + " step " +
         std::to_string(m.step) + ": " + m.command + " under " + m.fault + ": " + m.what +
         "; the user saw " + m.seen + "; the register " + m.did;
}

// The user: fills each dialog as the command's step says, closes answer
// windows after reading them, lets the wait window run, answers questions.
class CampaignUi : public ui::Interaction {
public:
  Seen seen;
  QString window;  // the object name of the command's answer window
  std::function<void(QDialog&)> fill;
  QStringList questions;  // questions no rule answered
  std::map<QDialog*, int> shows;

  // Must be called before each command is triggered, or what the last one showed would be judged
  // with this one. The answer window is looked up here by its class name, because exec compares
  // object names. The questions list is not reset here; runDay prints and clears it after the
  // step.
  void begin(const Expect& e, std::function<void(QDialog&)> f) {
    seen = {};
    window.clear();
    if (e.window)
      if (AnswerWindow* w = AnswerForm(QString::fromLatin1(e.window))) window = w->objectName();
    fill = std::move(f);
    shows.clear();
  }

  // Questions and plain notices part ways here. A question gets the button of the first rule whose
  // text it contains, provided the dialog offers that button; a notice is recorded for Judge as an
  // error or a note and confirmed with OK.
  QMessageBox::StandardButton message(const ui::Message& m) override {
    if (ScriptedUi::isChoice(m.buttons)) {
      struct Rule {
        const char* text;
        QMessageBox::StandardButton button;
      };
      static const Rule kRules[] = {
          {"Продолжить операцию?", QMessageBox::Yes},
          {"Переполнен протокол обмена!", QMessageBox::YesToAll},
          {"Закончить работу?", QMessageBox::Ignore},
      };
      for (const Rule& r : kRules)
        if (m.text.contains(QString::fromUtf8(r.text)) && (m.buttons & r.button)) return r.button;
      questions << m.text;
      // The declining buttons come first, so an unforeseen question does not set off something
      // that the day's notes know nothing of.
      for (auto b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ignore, QMessageBox::Ok})
        if (m.buttons & b) return b;
      return QMessageBox::NoButton;
    }
    (m.icon == QMessageBox::Critical ? seen.errors : seen.notes) << m.text;
    return QMessageBox::Ok;
  }

  QString chooseFile(const QString&, int) override { return {}; }

  // Only the wait window really runs its event loop. The other dialogs are never put on the
  // screen: they are read or filled in place, and the result code a user's button would give is
  // returned at once.
  int exec(QDialog& d) override {
    if (auto* w = qobject_cast<AnswerWindow*>(&d)) {
      if (w->objectName() == window) {
        seen.windowShown = true;
        // Values are taken afresh at each showing, so if the window comes up twice in a command
        // the last showing is what gets judged. Answer windows other than the expected one are
        // closed without a record.
        seen.values.clear();
        for (int i = 0; i < w->valueCount(); ++i) seen.values << w->valueText(i);
      }
      return mrOk;
    }
    if (&d == Form53) {
      seen.waitShown = true;
      // this wait's own guard: stopped when the wait ends (the window is
      // the same object for every wait)
      QTimer guard;
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, &d, [this, &d] {
        if (!d.isVisible()) return;
        // Noted before the click, which is there to end the wait. Judge takes a stuck wait as a
        // mismatch even when the register did the command.
        seen.waitStuck = true;
        Form53->Button1->click();
      });
      guard.start(kWaitGuardMs);
      return d.exec();
    }
    // The first and second showing of a dialog are filled and accepted, the third is cancelled.
    // Without this limit a value that the program keeps refusing would loop for ever.
    if (++shows[&d] > 2) return mrCancel;  // shown again: a value the dialog refuses
    if (fill) fill(d);
    return mrOk;
  }
};

// The values a command's dialog is filled with, drawn before it runs.
struct Step {
  // Amounts are kept as text because they are typed into edit fields. A command's fill function
  // reads only the values its dialog needs.
  QString price, count, sum, text;
  int payType = 0;
  int docType = 0;
};

// One command the user may choose: its menu item, the command code it sends,
// what it shows on success, whether it prints a document a user would print
// again after seeing it fail, how often it is chosen, when it may be.
struct Action {
  const char* name;
  const char* item;
  uint8_t code;
  Expect expect;
  // Decides two things in runDay: whether a shown failure makes the simulated user repeat the
  // command, and whether more than one successful run in a step counts as printed twice.
  bool document;
  // Relative to the other commands allowed at that moment, not a percentage. choose raises 0 to 1,
  // so a weight of 0 does not switch a command off.
  int weight;
  // Tests the register's real state, not what the program showed, so a command that was done but
  // shown failed still moves the day forward. The second argument is the day's own note of an open
  // non-fiscal document.
  bool (*can)(const kktemu::Snapshot&, bool nfOpen);
  void (*fill)(QDialog&, const Step&);
};

namespace {

using Snap = kktemu::Snapshot;

bool idle(const Snap& s, bool nf) { return !s.documentOpen && !nf; }
bool in(const Snap& s, std::initializer_list<const char*> states) {
  return std::any_of(states.begin(), states.end(),
                     [&](const char* st) { return s.documentState == st; });
}

// Does nothing when the dialog is of another class. A command may bring up dialogs besides its
// own, and its fill function is called for those too.
template <class Form, class F>
void with(QDialog& d, F f) {
  if (auto* form = qobject_cast<Form*>(&d)) f(*form);
}

void fillNothing(QDialog&, const Step&) {}

void fillReportDates(QDialog& d, const Step&) {
  with<TForm15>(d, [](TForm15& f) {
    f.Edit1->setText(QStringLiteral("0"));
    f.Edit2->setText(ShortDateText(DateValue(QDate::currentDate().addDays(-7))));
    f.Edit3->setText(ShortDateText(DateValue(QDate::currentDate())));
  });
}

// clang-format off
const Action kActions[] = {
    {"shift opening", "N63", 0x25, {}, true, 8,
     [](const Snap& s, bool nf) { return !s.shiftOpen && idle(s, nf); }, fillNothing},
    {"receipt opening", "N10", 0x10, {"TForm73"}, false, 8,
     [](const Snap& s, bool nf) { return s.shiftOpen && idle(s, nf); },
     [](QDialog& d, const Step& p) {
       with<TForm4>(d, [&](TForm4& f) { f.RadioGroup1->setItemIndex(p.docType); });
     }},
    {"sale", "N139", 0x11, {"TForm74"}, false, 6,
     [](const Snap& s, bool) { return in(s, {"open", "items"}); },
     [](QDialog& d, const Step& p) {
       with<TForm5>(d, [&](TForm5& f) {
         f.Edit4->setText(p.price);
         f.Edit5->setText(p.count);
       });
     }},
    {"discount", "N17", 0x16, {"TForm77"}, false, 1,
     [](const Snap& s, bool) { return in(s, {"items"}); },
     [](QDialog& d, const Step&) {
       with<TForm8>(d, [](TForm8& f) {
         f.RadioGroup1->setItemIndex(1);
         f.Edit1->setText(QStringLiteral("3"));
         f.Edit2->setText(QStringLiteral("0"));
       });
     }},
    {"total", "N12", 0x13, {"TForm75"}, false, 4,
     [](const Snap& s, bool) { return in(s, {"items"}); }, fillNothing},
    {"tender", "N13", 0x15, {"TForm76"}, false, 8,
     [](const Snap& s, bool) { return in(s, {"totalled", "tendering"}); },
     [](QDialog& d, const Step& p) {
       with<TForm7>(d, [&](TForm7& f) {
         f.Edit3->setText(QString::number(p.payType));
         f.Edit1->setText(p.sum);
         f.Edit2->setText(QStringLiteral("VISA"));
       });
     }},
    {"receipt closing", "N14", 0x1A, {}, false, 8,
     [](const Snap& s, bool) { return in(s, {"paid"}); }, fillNothing},
    {"receipt cancelling", "N15", 0x1B, {}, false, 1,
     [](const Snap& s, bool) { return in(s, {"open", "items", "totalled", "tendering"}); },
     fillNothing},
    {"cash in", "N66", 0x20, {"TForm89"}, true, 3,
     [](const Snap& s, bool nf) { return s.shiftOpen && idle(s, nf); },
     [](QDialog& d, const Step& p) { with<TForm48>(d, [&](TForm48& f) { f.Edit1->setText(p.sum); }); }},
    {"cash out", "N67", 0x21, {"TForm89"}, true, 2,
     [](const Snap& s, bool nf) { return s.shiftOpen && s.cash >= 100 && idle(s, nf); },
     [](QDialog& d, const Step&) {
       // The sum is fixed at 1.00, which is the 100 hundredths that the condition above asks the
       // drawer to hold.
       with<TForm48>(d, [](TForm48& f) { f.Edit1->setText(QStringLiteral("1.00")); });
     }},
    {"X report", "X1", 0x22, {}, true, 2,
     [](const Snap& s, bool nf) { return idle(s, nf); }, fillNothing},
    {"Z report", "Z1", 0x23, {}, true, 0,
     [](const Snap& s, bool nf) { return s.shiftOpen && idle(s, nf); }, fillNothing},
    {"last numbers", "N65", 0x26, {"TForm44"}, false, 2,
     [](const Snap&, bool) { return true; }, fillNothing},
    {"non-fiscal opening", "N37", 0x50, {}, false, 1,
     [](const Snap& s, bool nf) { return s.shiftOpen && idle(s, nf); }, fillNothing},
    {"non-fiscal line", "N48", 0x51, {}, false, 4,
     [](const Snap&, bool nf) { return nf; },
     [](QDialog& d, const Step& p) { with<TForm10>(d, [&](TForm10& f) { f.Edit1->setText(p.text); }); }},
    {"non-fiscal closing", "N45", 0x53, {}, false, 2,
     [](const Snap&, bool nf) { return nf; }, fillNothing},
    {"journal copy", "N29", 0xA0, {}, true, 1,
     [](const Snap& s, bool nf) { return idle(s, nf); }, fillNothing},
    {"header programming", "N68", 0x38, {}, false, 1,
     [](const Snap& s, bool nf) { return idle(s, nf); },
     [](QDialog& d, const Step& p) {
       with<TForm28>(d, [&](TForm28& f) { f.Memo1->setPlainText(p.text + QStringLiteral("\nДОБРО ПОЖАЛОВАТЬ")); });
     }},
    {"payment name", "N74", 0x3C, {}, false, 1,
     [](const Snap& s, bool nf) { return idle(s, nf); },
     [](QDialog& d, const Step& p) {
       with<TForm43>(d, [&](TForm43& f) {
         f.Edit1->setText(QStringLiteral("3"));
         f.Edit2->setText(p.text);
         f.Edit3->setText(QStringLiteral("0"));
         f.Edit4->setText(QStringLiteral("1"));
       });
     }},
    {"free-form document on the tape", "N27", 0x84, {"TForm73"}, true, 2,
     [](const Snap& s, bool nf) { return s.shiftOpen && idle(s, nf); },
     [](QDialog& d, const Step& p) {
       with<TForm12>(d, [&](TForm12& f) {
         f.RadioGroup1->setItemIndex(0);
         f.Edit1->setText(p.text.left(15));  // now and then another operator
         f.Edit2->setText(p.sum);
         f.Edit3->setText(QStringLiteral("1"));
         f.Edit4->setText(QStringLiteral("0"));
       });
     }},
    {"EKLZ activation report", "N146", 0x72, {}, true, 1,
     [](const Snap& s, bool nf) { return idle(s, nf); }, fillNothing},
    {"last check code", "N23", 0x78, {"TForm118"}, false, 1,
     [](const Snap&, bool) { return true; }, fillNothing},
    {"fiscal memory report, short", "N73", 0x61, {"TForm78"}, true, 1,
     [](const Snap& s, bool nf) { return idle(s, nf); }, fillReportDates},
    {"fiscal memory report, full", "N84", 0x61, {"TForm78"}, true, 1,
     [](const Snap& s, bool nf) { return idle(s, nf); }, fillReportDates},
};
// clang-format on

const Action& actionNamed(const char* item) {
  // Returns the row itself, not a copy, as runDay tells commands apart by their address. An
  // unknown item is a mistake in this file and ends the process.
  for (const Action& a : kActions)
    if (std::string_view(a.item) == item) return a;
  std::abort();
}

}  // namespace

FaultDay::FaultDay() = default;
// Defined here, where CampaignUi is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FaultDay::~FaultDay() = default;

void FaultDay::SetUp() {
  ShellFixture::SetUp();
  statePath = dir->filePath(QStringLiteral("register.state"));
  campaignUi = std::make_unique<CampaignUi>();
}

// The order matters: the program stops while campaignUi can still answer its dialogs, and the
// interaction is handed back before campaignUi is destroyed, so no pointer to a dead object stays
// installed. The program is still running here only if a day was cut short.
void FaultDay::TearDown() {
  if (running) stopProgram();
  ui::setInteraction(&ui);
  campaignUi.reset();
  ShellFixture::TearDown();
}

// The old server goes first, because its stop writes to the state file; removed earlier, the file
// could come back and the new day would begin with the old register's state. The port is kept for
// killAndRestart.
void FaultDay::newRegister() {
  emu.reset();
  QFile::remove(statePath);
  kktemu::Options o;
  o.stateFile = QFile::encodeName(statePath).toStdString();
  o.lineMs = kLineMs;
  o.verbose = qEnvironmentVariableIsSet("FAULTDAY_EMULATOR_LOG");
  emu = std::make_unique<kktemu::Server>(o);
  port = emu->listenTcp();
  emu->start();
}

// Imitates a power cut: saves the state files as they are, stops the server, puts the saved bytes
// back and starts a new server on them. What the register then remembers is compared with the
// snapshot taken before, and each difference is counted as a mismatch.
void FaultDay::killAndRestart(Figures& fig, uint64_t seed, int step) {
  const kktemu::Snapshot before = emu->snapshot();
  // what is on the disk at the kill, the state and its log; the server's own
  // stop writes more. The log is read first: a state written whole between
  // the two reads has folded it in (a log read after such a write would not
  // follow the state read before it, and would not be replayed).
  struct OnDisk {
    QString path;
    bool had;
    QByteArray bytes;
  };
  std::vector<OnDisk> disk;
  for (const QString& path : {statePath + QStringLiteral(".log"), statePath}) {
    QFile f(path);
    const bool had = f.open(QIODevice::ReadOnly);
    disk.push_back({path, had, had ? f.readAll() : QByteArray()});
  }
  emu.reset();
  // Undoes what the orderly stop wrote. A file that was not there at the kill is removed again, or
  // the new server would read a state that a killed one could not have left.
  for (const OnDisk& d : disk) {
    if (d.had)
      writeFile(d.path, d.bytes);
    else
      QFile::remove(d.path);
  }
  kktemu::Options o;
  o.stateFile = QFile::encodeName(statePath).toStdString();
  o.lineMs = kLineMs;
  o.verbose = qEnvironmentVariableIsSet("FAULTDAY_EMULATOR_LOG");
  // The program knows the register by its port, so the same one must be taken again, and it may
  // not be free at once. There are 51 tries with 20 ms between them, about a second in all, before
  // the exception is let through.
  for (int attempt = 0;; ++attempt) {
    try {
      emu = std::make_unique<kktemu::Server>(o);
      emu->listenTcp(port);
      break;
    } catch (const std::exception& e) {
      if (attempt == 50) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  emu->start();
  ++fig.restarts;
  nfOpen = false;  // a document open at the kill is not kept
  const kktemu::Snapshot after = emu->snapshot();
  // With a document open the figures may rightly differ after the restart, so only a register at
  // rest is compared.
  if (before.documentOpen) return;
  struct Kept {
    const char* what;
    int64_t before, after;
  };
  const Kept kept[] = {
      {"shift open", before.shiftOpen, after.shiftOpen},
      {"shift number", before.shiftNumber, after.shiftNumber},
      {"last document", before.lastDocument, after.lastDocument},
      {"cash", before.cash, after.cash},
  };
  for (const Kept& k : kept) {
    if (k.before == k.after) continue;
    Mismatch m{seed,
               step,
               "restart from the state file",
               "restart",
               "the register had " + std::to_string(k.before),
               "came back with " + std::to_string(k.after),
               std::string(k.what) + " lost in the restart"};
    ++fig.mismatches;
    fig.found.push_back(m);
  }
}

// A long command can outlast the program's own wait. Gives up after 20 s without reporting it, so
// the step goes on even if the register is still busy.
void FaultDay::waitIdle() {
  QElapsedTimer t;
  t.start();
  // the events that came, then a sleep: the register's thread needs the time
  while (emu->snapshot().longRunning && t.elapsed() < 20000) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void FaultDay::reconnectIfLost() {
  if (linkLost(drv::GetLastDllError())) ConnectDevice();  // the link dialog's "&Выполнить"
}

// Takes the successful runs of a step in order, whatever command sent them, so the notes follow
// the register even where the program showed a failure. Refused commands change nothing.
void FaultDay::track(const std::vector<kktemu::Executed>& runs) {
  for (const kktemu::Executed& e : runs) {
    if (e.error != 0) continue;
    switch (e.code) {
      case 0x10:
        due.clear();
        break;
      case 0x13:
      case 0x15:
        // The first field of the answer is the sum still to pay; the next tender in runDay is
        // built from it.
        if (!e.data.empty()) due = QString::fromStdString(e.data[0]);
        break;
      case 0x50:
        nfOpen = true;
        break;
      case 0x53:
        nfOpen = false;
        break;
      default:
        break;
    }
  }
}

// A pending repeat comes first, if the register's state still allows it, and is dropped otherwise.
// Past the day's length a Z report is forced as soon as nothing is open; until then the choice
// narrows to what can finish the open document.
const Action& FaultDay::choose(std::mt19937_64& rng, int step, int dayLength) {
  const kktemu::Snapshot s = emu->snapshot();
  if (repeat && repeat->can(s, nfOpen)) return *std::exchange(repeat, nullptr);
  repeat = nullptr;
  const bool ending = step >= dayLength;
  if (ending && s.shiftOpen && idle(s, nfOpen)) return actionNamed("Z1");
  std::vector<const Action*> allowed;
  std::vector<int> weights;
  for (const Action& a : kActions) {
    if (!a.can(s, nfOpen)) continue;
    // past the day's length only what leads to its end
    const bool leads = a.code == 0x1B || a.code == 0x53 || s.documentOpen;
    if (ending && !leads && a.code != 0x25) continue;
    allowed.push_back(&a);
    weights.push_back(std::max(a.weight, 1));
  }
  if (allowed.empty()) return actionNamed("N65");
  // Each command's chance is its weight over the sum of those allowed. On a receipt just opened
  // these are sale 6, cancelling 1, last numbers 2 and last check code 1, so a sale comes up 6
  // times in 10.
  std::discrete_distribution<std::size_t> d(weights.begin(), weights.end());
  return *allowed[d(rng)];
}

// Restart is left out, since it happens between commands and runDay draws it by itself. The
// returned kind is already set on the emulator and stays until clearFaults, so the command has to
// be triggered next.
Fault FaultDay::arm(std::mt19937_64& rng, const std::vector<Fault>& mix, const Action& a) {
  std::vector<Fault> kinds;
  for (Fault f : mix)
    if (f != Fault::Restart && f != Fault::None) kinds.push_back(f);
  if (kinds.empty() || uniform(rng, 1, 100) > kFaultPercent) return Fault::None;
  const Fault f = kinds[std::size_t(uniform(rng, 0, int(kinds.size()) - 1))];
  for (const FaultRow& r : kFaults)
    if (r.fault == f) r.arm(*emu, rng, a.code);
  return f;
}

Figures FaultDay::runDay(uint64_t seed, const std::vector<Fault>& mix, bool report, int steps) {
  Figures fig;
  fig.days = 1;
  std::mt19937_64 rng(seed);
  newRegister();
  writeIni(portSection(QStringLiteral("RXmin=%1\nTXmin=%2\nRXmax=%3\nTXmax=%4\n")
                           .arg(kAnswerSec)
                           .arg(kSendSec)
                           .arg(kLongAnswerSec)
                           .arg(kLongSendSec)));
  ProtocolLines().clear();
  // Installed before the program starts, so that dialogs it opens while starting are answered too.
  ui::setInteraction(campaignUi.get());
  startProgram();
  // the register as a shop has it: registered, its EKLZ active
  if (drv::call(::FiscalizationNew, "0", "0", "1234567890", "7701234567", "770101001", 0, 0) != 0 ||
      drv::call(::EKLActivization) != 0)
    ADD_FAILURE() << "the day's register could not be registered and its EKLZ activated";
  nfOpen = false;
  due.clear();
  repeat = nullptr;
  bool firstDone = false;  // the command to be repeated was done the first time
  const bool restarts = std::find(mix.begin(), mix.end(), Fault::Restart) != mix.end();
  const int dayLength = uniform(rng, 20, 60);
  const bool trace = report && qEnvironmentVariableIsSet("FAULTDAY_TRACE");
  // Past its length a day gets at most 40 more steps to close its documents and shift, which
  // bounds the loop if faults keep that from happening. A limit given by the caller can only
  // shorten it: 30 steps of a 50-step day stop at 30.
  const int last = steps < 0 ? dayLength + 40 : std::min(steps, dayLength + 40);
  for (int step = 0; step < last; ++step) {
    // The draw is made only when restarts are in the mix, so adding that kind shifts all later
    // draws and gives the same seed another day.
    if (restarts && uniform(rng, 1, 100) <= kRestartPercent) {
      killAndRestart(fig, seed, step);
      ++fig.faults;
    }
    const kktemu::Snapshot s = emu->snapshot();
    if (step >= dayLength && !s.shiftOpen && idle(s, nfOpen)) break;
    // Read before choose, which clears repeat. Comparing addresses then tells a repeat from a
    // fresh choice, even between the two rows that share code 0x61.
    const Action* wanted = repeat;
    const Action& a = choose(rng, step, dayLength);
    const bool repeating = wanted == &a;
    Step p;
    static const char* const kPrices[] = {"1.00", "10.50", "99.99", "250", "0.37", "1234.56"};
    static const char* const kCounts[] = {"1", "2", "0.5", "3", "1.25"};
    static const char* const kSums[] = {"10", "100.00", "5.50", "2500"};
    static const char* const kTexts[] = {"ООО РОМАШКА", "КУПОН", "СПАСИБО ЗА ПОКУПКУ", "ЛИНИЯ 7"};
    p.price = QString::fromLatin1(pick(rng, kPrices));
    p.count = QString::fromLatin1(pick(rng, kCounts));
    p.text = QString::fromUtf8(pick(rng, kTexts));
    if (a.code == 0x84) p.text = uniform(rng, 1, 4) == 1 ? p.text : UseInfo.OperName.str();
    // The die is thrown before the cash is looked at, so the number of draws does not depend on
    // the drawer. Type 2 is chosen about one time in six, and only with cash in it.
    p.docType = uniform(rng, 1, 6) == 1 && s.cash > 0 ? 2 : 0;
    if (a.code == 0x15) {
      // the sum the register last answered as due; card a part or all,
      // cash all or more on a sale
      const long left = hundredths(due);
      const bool sale = docType == 0;
      // Cash is tried half the time. On a document other than a sale the drawer must hold the
      // whole sum; otherwise payment goes to type 2.
      const bool cash = uniform(rng, 0, 1) == 0 && (sale || s.cash >= left);
      p.payType = cash ? 0 : 2;
      long sum = left;
      if (cash && sale && uniform(rng, 0, 1)) sum += uniform(rng, 1, 5000);
      // With 250.00 due, left is 25000 and a part payment lies between 0.01 and 249.99; one card
      // payment in three is such a part. The test for more than 1 keeps the range from being
      // empty.
      if (!cash && left > 1 && uniform(rng, 0, 2) == 0) sum = uniform(rng, 1, int(left - 1));
      // Never less than 0.01, which also covers a due sum that is not known.
      p.sum = money(std::max(sum, 1L));
    } else {
      p.sum = QString::fromLatin1(pick(rng, kSums));
    }
    // Noted whether or not the opening succeeds. A tender needs an open receipt, and no other
    // opening can be chosen while one is open, so the note belongs to the receipt being paid.
    if (a.code == 0x10) docType = p.docType;
    const Fault f = arm(rng, mix, a);
    if (f != Fault::None) ++fig.faults;

    // Taken before the trigger, so that executed(first) later returns the runs of this step alone.
    const uint64_t first = emu->executedCount();
    campaignUi->begin(a.expect, [&a, &p](QDialog& d) { a.fill(d, p); });
    QElapsedTimer took;
    took.start();
    item(a.item)->trigger();
    // A fault that did not strike must not reach the next command, nor the reconnection at the end
    // of this step.
    emu->clearFaults();
    waitIdle();
    ++fig.commands;

    Did did;
    const std::vector<kktemu::Executed> runs = emu->executed(first);
    // Judge is given only the runs of the chosen command. Others that the program sent on the way
    // count for track, not for the verdict.
    for (const kktemu::Executed& e : runs)
      if (e.code == a.code) did.runs.push_back(e);
    track(runs);
    const Seen& seen = campaignUi->seen;
    if (trace)
      std::printf(
          "faultday: seed %llu step %d: %s under %s (%lld ms): the user saw %s; the register %s\n",
          static_cast<unsigned long long>(seed), step, a.name, FaultName(f),
          static_cast<long long>(took.elapsed()), DescribeSeen(seen).c_str(),
          DescribeDid(did).c_str());
    if (auto what = Judge(seen, did, a.expect)) {
      Mismatch m{seed, step, a.name, FaultName(f), DescribeSeen(seen), DescribeDid(did), *what};
      if (report) std::printf("%s\n", MismatchLine(m).c_str());
      ++fig.mismatches;
      fig.found.push_back(std::move(m));
    }
    // Two ways to print twice: several successful runs within one step, or a repeat that succeeds
    // although the first attempt had been done as well.
    if ((a.document && did.done() > 1) || (repeating && firstDone && did.done() > 0)) {
      ++fig.twice;
      if (report)
        std::printf("faultday: printed twice at seed %llu step %d: %s\n",
                    static_cast<unsigned long long>(seed), step, a.name);
    }
    firstDone = false;
    // a document shown failed, without a way to find out, is printed again
    const bool failed = !seen.errors.isEmpty() &&
                        std::none_of(seen.errors.begin(), seen.errors.end(), SaysHowToFindOut);
    // A repeat that fails too is not repeated again, so a lasting fault cannot hold the day at one
    // command. Whether the first attempt was done is kept for the next step's check.
    if (a.document && failed && !repeating) {
      repeat = &a;
      firstDone = did.done() > 0;
    }
    for (const QString& q : campaignUi->questions)
      if (report)
        std::printf("faultday: seed %llu step %d: question left unanswered: %s\n",
                    static_cast<unsigned long long>(seed), step, q.toUtf8().constData());
    campaignUi->questions.clear();
    // Done after the verdict, so that the runs a reconnection may cause are not counted with this
    // command, and the next step begins with the link restored.
    reconnectIfLost();
  }
  stopProgram();
  ui::setInteraction(&ui);
  if (report) std::fflush(stdout);
  return fig;
}

}  // namespace faultday
