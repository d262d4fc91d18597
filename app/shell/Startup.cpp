/*
 * Runs the program from start to end: settings and connection, forms, event loop, shut-down. A
 * registry holds one entry per form name in creation order; RegisterForm fills in factories,
 * CreateForms calls them, and a second list remembers what was made so that DestroyForms can go
 * backwards. Termination signals pass through a socket pair into the event loop, where they set a
 * flag and leave the loop. RunProgram ties these together, and the order of its steps matters. The
 * registry and lists have no locking.
 */
#include "Startup.h"

#include "Connection.h"
#include "Dialogs.h"
#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "SecretStore.h"
#include "Ui.h"
#include "WholeFile.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The creation order of the program's forms.
const char* const kCreationOrder[] = {
    "TForm1",   "TForm3",   "TForm4",   "TForm5",   "TForm6",   "TForm7",   "TForm8",
    "TForm11",  "TForm14",  "TForm15",  "TForm16",  "TForm17",  "TForm18",  "TForm97",
    "TForm20",  "TForm22",  "TForm24",  "TForm25",  "TForm26",  "TForm28",  "TForm29",
    "TForm30",  "TForm31",  "TForm34",  "TForm32",  "TForm13",  "TForm33",  "TForm36",
    "TForm37",  "TForm38",  "TForm39",  "TForm40",  "TForm43",  "TForm46",  "TForm47",
    "TForm48",  "TForm89",  "TForm23",  "TForm27",  "TForm45",  "TForm49",  "TForm50",
    "TForm53",  "TForm54",  "TForm55",  "TForm57",  "TForm58",  "TForm60",  "TForm61",
    "TForm62",  "TForm64",  "TForm65",  "TForm66",  "TForm67",  "TForm68",  "TForm69",
    "TForm70",  "TForm12",  "TForm71",  "TForm72",  "TForm73",  "TForm74",  "TForm75",
    "TForm76",  "TForm77",  "TForm78",  "TForm79",  "TForm2",   "TForm80",  "TForm81",
    "TForm82",  "TForm21",  "TForm83",  "TForm84",  "TForm85",  "TForm86",  "TForm87",
    "TForm88",  "TForm90",  "TForm91",  "TForm92",  "TForm63",  "TForm44",  "TForm93",
    "TForm94",  "TForm95",  "TForm96",  "TForm19",  "TForm98",  "TForm100", "TDataModule1",
    "TForm102", "TForm103", "TForm104", "TForm105", "TForm106", "TForm107", "TForm113",
    "TForm114", "TForm115", "TForm108", "TForm116", "TForm17a", "TForm117", "TForm41",
    "TForm118", "TForm9",   "TForm120", "TForm119", "TForm135", "TForm121", "TForm10",
    "TForm35",  "TForm42",  "TForm51",
};

// An entry without a factory is a name that was not joined. The QPointer turns null when the
// widget is deleted elsewhere, so a dead form is not mistaken for a live one.
struct Entry {
  QString name;
  FormFactory factory;
  QPointer<QWidget> form;
};

// Built on the first call, so joining a form works even during static initialisation of another
// source file.
std::vector<Entry>& registry() {
  static std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    for (const char* n : kCreationOrder) e.push_back({QString::fromLatin1(n), {}, {}});
    return e;
  }();
  return entries;
}

// The pointer leads into the vector and is valid only until an entry is added; use it at once and
// do not keep it.
Entry* find(const QString& name) {
  for (Entry& e : registry())
    if (e.name == name) return &e;
  return nullptr;
}

// In order of creation. An element can be null, when a factory returned nothing or the form has
// since been deleted.
std::vector<QPointer<QWidget>> g_created;

// A termination signal only writes a byte here; the loop reads it and ends
// the program the normal way.
int g_signalPipe[2] = {-1, -1};
const int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onTerminationSignal(int sig) {
  // The handler may interrupt code that is about to read errno, so write must not leave its own
  // value there.
  const int saved = errno;
  const char byte = static_cast<char>(sig);
  // write is among the few calls allowed in a signal handler. The socket does not block: if it is
  // full the byte is dropped, which loses nothing, as the bytes waiting already wake the loop.
  [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

// Ends every loop running, so that a question or dialog open at the time
// does not keep the program.
void terminateFromLoop() {
  // exit ends only loops that are running now. The flag stays set, so RunProgram can see a request
  // that came before the main loop began.
  RequestTermination();
  QCoreApplication::exit(0);
}

// The file is left as it is unless the user agrees to have the settings
// written over it.
void askToReplaceUnreadSettings(const QString& why) {
  // Both values go in with one arg call, so a "%2" inside the path is not taken for a place to
  // fill.
  const QString text = QStringLiteral(
                           "Файл параметров %1 не прочитан: %2.\nБудут использованы параметры по "
                           "умолчанию.\nЗаписывать параметры в этот файл вместо его содержимого?\n"
                           "(При ответе \"Нет\" файл останется без изменений.)")
                           .arg(SettingsIni->path(), why);
  if (ui::message(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::No) == QMessageBox::Yes)
    SettingsIni->allowReplacing();
}

}  // namespace

void WatchTerminationRequests(QApplication& app) {
  // Descriptors start at -1, so a first one of 0 or more means that the pair exists.
  if (g_signalPipe[0] >= 0) return;  // once per process
  // Made before the handlers are installed, so a handler never finds the descriptor unset. If it
  // fails, the signals keep the action they had.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
    return;
  {
    struct sigaction sa {};
    sa.sa_handler = &onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // System calls that can be restarted go on after the signal instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kTerminationSignals) ::sigaction(sig, &sa, nullptr);
  }
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char bytes[16];
    // Empties the socket, as the notifier would fire again while bytes remain. Several signals
    // waiting together thus make one request; which signal came is not used.
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    terminateFromLoop();
  });
  // a logout through the session manager ends the program the same way
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                   [](QSessionManager&) { terminateFromLoop(); });
}

// Joining a name again replaces its factory but leaves a form already created as it is. An unknown
// name is appended, so it comes after "TForm51".
void RegisterForm(const QString& name, FormFactory factory) {
  if (Entry* e = find(name))
    e->factory = std::move(factory);
  else
    registry().push_back({name, std::move(factory), {}});
}

QStringList JoinedFormNames() {
  QStringList names;
  for (const Entry& e : registry())
    if (e.factory) names << e.name;
  return names;
}

void MarkFormSource(QObject* form, const char* file) {
  form->setProperty("kktSourceFile", QString::fromUtf8(file));
}

QString FormSource(const QObject* form) {
  return form ? form->property("kktSourceFile").toString() : QString();
}

void CreateForms() {
  // the forms make their controls when first used
  SetBuildingDeferred(true);
  for (Entry& e : registry()) {
    // A second call makes only the joined forms that do not exist at that time.
    if (!e.factory || e.form) continue;
    e.form = e.factory();
    // A form that has not named itself gets its entry's name without the first letter: "TForm26"
    // becomes "Form26".
    if (e.form) e.form->setObjectName(e.form->objectName().isEmpty() ? e.name.mid(1)
                                                                     : e.form->objectName());
    g_created.push_back(e.form);
  }
  SetBuildingDeferred(false);
}

void DestroyForms() {
  while (!g_created.empty()) {
    // A form already deleted, for instance by its parent, reads as null here, and deleting null
    // does nothing.
    delete g_created.back().data();
    g_created.pop_back();
  }
}

QWidget* FormByName(const QString& name) {
  Entry* e = find(name);
  QWidget* form = e ? e->form.data() : nullptr;
  // Dialogs may have been created without their controls, so they are completed before the caller
  // gets them. Other widgets are returned as they are; an unknown or uncreated form gives null.
  if (auto* d = qobject_cast<KktDialog*>(form)) d->ensureBuilt();
  return form;
}

// The first form in creation order that is still alive: TForm1 when it is joined and exists.
QWidget* MainForm() {
  for (const QPointer<QWidget>& f : g_created)
    if (f) return f;
  return nullptr;
}

void LoadRussianTranslation(QApplication& app) {
  auto* tr = new QTranslator(&app);
  // installTranslator does not take ownership; the application is the parent so that the
  // translator lives as long as it is in use. One that did not load is deleted at once.
  if (tr->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(tr);
  else
    delete tr;
}

void SetProgramLocale() {
  // Sets the default that later QLocale() objects take; with any other system language the default
  // is left alone.
  if (QLocale::system().language() == QLocale::C)
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void StartUp() {
  // Clears a request left from before. A signal caught just earlier is not lost, since its byte
  // waits in the socket until an event loop reads it.
  ResetTermination();
  // Has to come first among the file steps, as SettingsIni is used below without a test for null.
  InitProgramGlobals();
  // a process killed while it wrote one of its files may have left its
  // temporary file
  for (const char* extension : {"ini", "log", "mon"})
    RemoveStaleTemporaries(MakeProgramFileName(QString::fromLatin1(extension)));
  // createKey leaves such a temporary file if the process dies between making and unlinking it.
  RemoveStaleTemporaries(SecretStore::keyFilePath());
  if (!SettingsIni->exists())
    ui::warning(QStringLiteral("Файл параметров отсутствует или испорчен.Будут использованы "
                               "параметры по умолчанию!"));
  else if (const QString why = SettingsIni->notReadReason(); !why.isEmpty())
    askToReplaceUnreadSettings(why);
  // Runs for a missing or unread file too. The connection comes after it, just as the menu
  // commands set UseInfo before they connect.
  ReadAllSections();
  ConnectDevice();
}

void ShutDown() {
  // Forms go first, while the driver, WorkFile and the settings are still there for their
  // destructors. The sections are written last, so values changed on the way down are still saved.
  DestroyForms();
  drv::CloseDLL();
  WorkFile.close();
  if (!WriteAllSections())
    ui::error(QStringLiteral("Не удалось записать файл параметров ") +
              (SettingsIni ? SettingsIni->path() : MakeProgramFileName(QStringLiteral("ini"))) +
              QStringLiteral(". Изменения параметров не сохранены."));
}

int RunProgram(QApplication& app) {
  // Before StartUp, so that a signal during the first connection does not kill the process but is
  // kept for an orderly end.
  WatchTerminationRequests(app);
  StartUp();
  CreateForms();
  int rc = 0;
  // a request made while start-up waited for the register ends it here
  if (QWidget* main = MainForm(); main && !TerminationRequested()) {
    main->show();
    rc = app.exec();
  }
  // Also runs when the loop was skipped because there is no main form or an end was requested; the
  // exit code is then 0.
  ShutDown();
  return rc;
}
