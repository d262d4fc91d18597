// kktmap: writes docs/map.md, the map of the house, from the program's own
// registries: the menu tables, the joined forms, the settings sections and
// the command rows with their emulator handlers.
//   kktmap FILE          writes the map to FILE
//   kktmap --check FILE  exit 1 when FILE differs from the map
#include "AnswerWindow.h"
#include "IniFile.h"
#include "IniRdWr.h"
#include "Join.h"
#include "KktServ.h"
#include "Globals.h"
#include "Startup.h"
#include "kktemu_map.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// A source path from the repository's root, whatever the compiler was given.
QString fromRoot(const QString& path) {
  // A path below the absolute root loses that prefix. A relative one loses each leading "../", so
  // "../../app/main.cpp" gives "app/main.cpp". The map then reads the same from whichever build
  // directory the compiler ran in. Other paths come back unchanged.
  QString p = path;
  const QString root = QStringLiteral(KKT_SOURCE_DIR "/");
  if (p.startsWith(root)) return p.mid(root.size());
  while (p.startsWith(u"../")) p.remove(0, 3);
  return p;
}

// The name of an exported function ("N9Click"); "" when unknown.
QString functionName(const void* address) {
  Dl_info info{};
  // dladdr knows only names in the dynamic symbol table. An address it cannot name gives an empty
  // result, which code() prints as "?".
  if (!address || !dladdr(address, &info) || !info.dli_sname) return {};
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below, which accepts null too.
  // When demangling fails, as for a plain C name, the raw symbol is used.
  char* plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  QString name = QString::fromLatin1(status == 0 && plain ? plain : info.dli_sname);
  std::free(plain);
  // A demangled C++ function carries its parameter list: "N9Click()" is cut at the parenthesis to
  // "N9Click".
  const qsizetype paren = name.indexOf(u'(');
  return paren < 0 ? name : name.left(paren);
}

// F is deduced, so menu slots and section readers or writers of different signatures all pass
// through here to dladdr, which takes a data pointer.
template <class F>
const void* addressOf(F* f) {
  return reinterpret_cast<const void*>(f);
}

// A bare "|" would end the Markdown table cell early. The text is taken by value because replace
// changes it in place.
QString cell(QString text) { return text.replace(u'|', QStringLiteral("\\|")); }
QString code(const QString& text) {
  return text.isEmpty() ? QStringLiteral("?") : u'`' + text + u'`';
}

// The material's unit of a form: the unit of its number, but for these.
QString materialUnit(const QString& form) {
  static const std::map<QString, QString> kUnits = {
      {QStringLiteral("TForm1"), QStringLiteral("KktServ")},
      {QStringLiteral("TForm108"), QStringLiteral("Unit5a")},
      {QStringLiteral("TDataModule1"), QStringLiteral("IniRdWr")},
  };
  // The exceptions come first; otherwise the part after "TForm" is kept, so "TForm24" gives
  // "Unit24".
  const auto it = kUnits.find(form);
  if (it != kUnits.end()) return it->second;
  return QStringLiteral("Unit") + form.mid(QStringLiteral("TForm").size());
}

QString baseName(const QString& path) {
  // Takes the last path part without its extension: "app/x/Unit24.cpp" gives "Unit24". Without a
  // dot, left(-1) returns the whole name.
  QString name = path.section(u'/', -1);
  return name.left(name.lastIndexOf(u'.'));
}

void menus(QTextStream& out) {
  out << "## Menus\n\nEach menu's items in the order they join it; the handlers live in the file "
         "of their table.\n";
  // Several tables may add to one menu, so each menu scans the whole list; the list's order
  // becomes the order of the rows.
  const auto tables = JoinedMenuTables();
  for (int m = 0; m < MainMenuCount; ++m) {
    const auto menu = MainMenuIndex(m);
    out << "\n### " << QString::fromUtf8(MenuCaption(menu)) << "\n\n";
    // Makes the table head appear once, before the first matching table, and the "no items" line
    // appear only when no table matched.
    bool any = false;
    for (const JoinedMenuTable& t : tables) {
      if (t.menu != menu) continue;
      if (!any) out << "| Item | Object | Handler | File |\n|---|---|---|---|\n";
      any = true;
      for (const MenuItem& it : t.items) {
        if (!it.caption) continue;
        const QString caption = it.submenu ? QString::fromUtf8(it.submenu) + QStringLiteral(" › ") +
                                                 QString::fromUtf8(it.caption)
                                           : QString::fromUtf8(it.caption);
        out << "| " << cell(caption) << " | " << it.name << " | "
            << code(functionName(addressOf(it.slot))) << " | "
            << fromRoot(QString::fromUtf8(t.file)) << " |\n";
      }
    }
    if (!any) out << "(no items yet)\n";
  }
}

void windowKeys(QTextStream& out) {
  out << "\n## Keys of the main window\n\nThe service tools no menu item leads to, each by a key "
         "of "
         "the main window.\n\n| Key | Opens | Handler | Table |\n|---|---|---|---|\n";
  for (const JoinedWindowKeys& t : JoinedWindowKeyTables())
    for (const WindowKey& k : t.keys)
      out << "| " << k.keys << " | " << cell(QString::fromUtf8(k.what)) << " | "
          << code(functionName(addressOf(k.slot))) << " | " << fromRoot(QString::fromUtf8(t.file))
          << " |\n";
}

void forms(QTextStream& out) {
  out << "\n## Forms\n\nIn their creation order. A form class lives in its own file pair; an "
         "answer window is a row of a table. The last column names the unit the material "
         "gives the form where our file is named otherwise. \"?\": the form does not name its file "
         "(it does not call bindForm).\n\n"
         "| Form | Title | Built by | Unit in the material |\n|---|---|---|---|\n";
  for (const QString& name : JoinedFormNames()) {
    const QWidget* form = FormByName(name);
    const QString file = fromRoot(FormSource(form));
    const bool table = qobject_cast<const AnswerWindow*>(form) != nullptr;
    const QString built = file.isEmpty() ? QStringLiteral("?")
                    : table       ? QStringLiteral("a row of the table in ") + file
                                  : file;
    const QString unit = materialUnit(name);
    const QString differs = !table && !file.isEmpty() && baseName(file) != unit ? unit : QString();
    const QString title = form->windowTitle().replace(u'|', QStringLiteral("\\|"));
    out << "| " << name << " | " << title << " | " << built << " | " << differs << " |\n";
  }
}

// The key source of a section is known only after its reader has run, so ReadAllSections must come
// before this.
void sections(QTextStream& out) {
  out << "\n## Settings sections\n\nRead at start-up and written at exit in this order.\n\n"
         "| Section | Reader | Writer | Keys in | Joined in |\n|---|---|---|---|---|\n";
  for (const JoinedSection& s : JoinedSections()) {
    out << "| [" << s.name << "] | " << code(functionName(addressOf(s.read))) << " | "
        << code(functionName(addressOf(s.write))) << " | "
        << (SectionKeysSource(s.name).isEmpty() ? QStringLiteral("?")
                                                : fromRoot(SectionKeysSource(s.name)))
        << " | " << fromRoot(QString::fromUtf8(s.joinedIn))
        << " |\n";
  }
}

void commands(QTextStream& out) {
  out << "\n## Command rows\n\nThe driver's rows (driver/include/kktdrv_commands.h) and the "
         "emulator's own (emulator/src/kktemu_commands.h), with the file of the emulator's "
         "handler and the answer fields by number and name (driver/include/kktdrv_answers.h; "
         "`ans::<Row>::<field>` in the program and the emulator).\n\n"
         "| Code | Row | Of | Emulator handler | Answer fields |\n|---|---|---|---|---|\n";
  for (const kktemu::HandledRow& r : kktemu::handledRows()) {
    out << "| " << QStringLiteral("%1").arg(r.code, 2, 16, QLatin1Char('0')).toUpper() << "h | `"
        << QString::fromStdString(r.name) << "` | " << (r.driverRow ? "driver" : "emulator")
        << " | " << (r.file.empty() ? QStringLiteral("(none)") : QString::fromStdString(r.file))
        << " | " << cell(QString::fromStdString(r.answer)) << " |\n";
  }
}

QByteArray makeMap() {
  // every section reader runs once on an empty file, so that each key table
  // names its file
  QTemporaryDir dir;
  SettingsIni = std::make_unique<IniFile>(dir.filePath(QStringLiteral("map.ini")));
  ReadAllSections();
  CreateForms();

  QString text;
  QTextStream out(&text);
  out << "# Map of the house\n\n"
         "Where each menu item, form, settings section and command row lives. Made by "
         "`kktmap` (app/map) from the program's registries; the tests fail when this file "
         "is stale. Regenerate with `build/app/map/kktmap docs/map.md`.\n\n";
  menus(out);
  windowKeys(out);
  forms(out);
  sections(out);
  commands(out);
  out.flush();
  DestroyForms();
  SettingsIni.reset();
  return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this must be set first.
  // With it the forms can be created without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  // value() returns an empty string past the end of the list, so a missing argument or a lone
  // "--check" leads to the usage text and exit code 2.
  const bool check = args.value(0) == QStringLiteral("--check");
  const QString path = args.value(check ? 1 : 0);
  if (path.isEmpty()) {
    std::fprintf(stderr, "usage: kktmap [--check] FILE\n");
    return 2;
  }
  // Fills the registries that makeMap reads; without this call first they would lack the
  // subsystems' entries.
  RegisterSubsystems();
  const QByteArray map = makeMap();
  QFile file(path);
  if (check) {
    // The comparison is byte for byte. A file that is missing or cannot be read is reported as
    // stale as well.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == map) return 0;
    std::fprintf(stderr,
                 "%s is stale: the registries changed. Run build/app/map/kktmap docs/map.md "
                 "and commit the file.\n",
                 qPrintable(path));
    return 1;
  }
  // A short write counts as a failure too, with the same exit code 1 as a stale file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(map) != map.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}
