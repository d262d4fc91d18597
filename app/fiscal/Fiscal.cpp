#include "Fiscal.h"

#include "EklzCommands.h"
#include "FiscalCommands.h"
#include "JournalCommands.h"
#include "KktServ.h"
#include "Startup.h"
#include "Unit14.h"
#include "Unit15.h"
#include "Unit16.h"
#include "Unit98.h"
#include "Unit100.h"
#include "Unit117.h"
#include "Unit135.h"
#include "Unit19.h"
#include "ServiceCentreCommands.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The main window gives the five items their shortcuts when it is shown.
// clang-format off
const MenuItem kInspectorItems[] = {
    {.caption = "Регистрация", .name = "N59", .helpContext = 1101, .slot = &N59Click},
    {.caption = "Краткий отчет по дате", .name = "N73", .helpContext = 1102, .slot = &N73Click},
    {.caption = "Полный отчет по дате", .name = "N84", .helpContext = 1103, .slot = &N84Click},
    {.caption = "Краткий отчет по номеру", .name = "N61", .helpContext = 1104, .slot = &N61Click},
    {.caption = "Полный отчет по номеру", .name = "N87", .helpContext = 1105, .slot = &N87Click},
};
// clang-format on

// clang-format off
const MenuItem kEklzItems[] = {
    {.caption = "Активизация", .name = "N131", .helpContext = 1201, .slot = &N131Click},
    {.caption = "Закрытие архива", .name = "N142", .helpContext = 1202, .slot = &N142Click},
    {},
    {.caption = "Итог активизации", .name = "N146", .helpContext = 1203, .slot = &N146Click},
    {.caption = "Итоги смены", .name = "N147", .helpContext = 1204, .slot = &N147Click},
    {.caption = "Контрольная лента", .name = "N133", .helpContext = 1205, .slot = &N133Click},
    {.caption = "Отчет по датам", .name = "N128", .helpContext = 1206, .slot = &N128Click},
    {.caption = "Отчет по номерам смен", .name = "N129", .helpContext = 1207, .slot = &N129Click},
    {.caption = "Запрос документа", .name = "N130", .helpContext = 1208, .slot = &N130Click},
    {},
    {.caption = "Запрос последнего КПК", .name = "N23", .helpContext = 1209, .slot = &N23Click},
    {.caption = "Запрос Документа (Эл)", .name = "N35", .helpContext = 1210, .slot = &N35Click},
    {.caption = "Запрос коррекций", .name = "N1", .visible = false, .slot = &N1Click},
    {.caption = "Сброс коррекций", .name = "N109", .visible = false, .slot = &N109Click},
};

// Designated initialisers must follow the member order of MenuItem, and a member left out keeps
// its default: N930 and N113 name no help context. An empty entry stands between groups of
// commands.
const MenuItem kJournalItems[] = {
    {.caption = "Журнал смены", .name = "N5", .helpContext = 1301, .slot = &N5Click},
    {.caption = "Отчет по времени", .name = "N34", .helpContext = 1302, .slot = &N34Click},
    {.caption = "Отчет по номерам документов", .name = "N107", .helpContext = 1303, .slot = &N107Click},
    {.caption = "Запрос документа", .name = "N105a", .helpContext = 1304, .slot = &N105aClick},
    {},
    {.caption = "Стирание архива", .name = "N21", .helpContext = 1305, .slot = &N21Click},
    {},
    {.caption = "Запрос параметров", .name = "N930", .slot = &N930Click},
    {.caption = "Дамп памяти", .name = "N113", .visible = false, .slot = &N113Click},
};

const MenuItem kServiceCentreItems[] = {
    {.caption = "Сертификация", .name = "NSert", .helpContext = 409, .slot = &NSertClick},
    {},
    {.caption = " &Реинициализация", .name = "N97", .helpContext = 410, .slot = &N97Click},
};

// The free-form documents fill the rest of "УФ&Д" from their own table.
const MenuItem kFreeDocJournalItems[] = {
    {.caption = "&Печать электронного журнала", .name = "N29", .shortcut = "Del", .helpContext = 906, .slot = &N29Click},
};

// clang-format on

// Del stays the key of editing wherever text or an editable list has the
// focus: there the shortcut of "&Печать электронного журнала" gives way.
bool editableList(QObject* o) {
  // The cast gives null for an object that is not an item view, and the result is then false. A
  // view with at least one edit trigger counts as editable; a view without triggers leaves Del to
  // the menu shortcut.
  auto* view = qobject_cast<QAbstractItemView*>(o);
  return view && view->editTriggers() != QAbstractItemView::NoEditTriggers;
}

// Before Qt activates a shortcut, it sends the focus widget a ShortcutOverride event. If that
// event is accepted, the key arrives as an ordinary key press and the shortcut does not fire.
// Installed on the application object, the filter sees these events for widgets in all windows.
class DelEditsFirst : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      // Qt delivers ShortcutOverride as a QKeyEvent, so the static cast holds once the type has
      // been tested.
      auto* key = static_cast<QKeyEvent*>(event);
      // Del with Shift or Ctrl is not taken here. The casts match subclasses too, so a QSpinBox or
      // a QDateEdit passes as a QAbstractSpinBox.
      if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
          (qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
           qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched) ||
           editableList(watched)))
        event->accept();
    }
    // The base filter returns false, so even an accepted event still reaches the widget; it is
    // marked, not swallowed.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void RegisterFiscal() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm14>();
  RegisterForm<TForm15>();
  RegisterForm<TForm16>();
  RegisterForm<TForm19>();
  RegisterForm<TForm98>();
  RegisterForm<TForm100>();
  RegisterForm<TForm117>();
  RegisterForm<TForm135>();
  RegisterAnswerWindows({&kFiscalReportAnswer, 1});
  RegisterAnswerWindows(kEklzAnswers);
  RegisterAnswerWindows(kJournalAnswers);
  RegisterMenuItems(MenuInspector, kInspectorItems);
  RegisterMenuItems(MenuEklz, kEklzItems);
  RegisterMenuItems(MenuJournal, kJournalItems);
  RegisterMenuItems(MenuService, kServiceCentreItems);
  RegisterMenuItems(MenuFreeDoc, kFreeDocJournalItems);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new DelEditsFirst(app));
}
