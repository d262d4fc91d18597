#include "KktServ.h"

#include "IniRdWr.h"
#include "Startup.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <vector>

TForm1* Form1 = nullptr;

namespace {

std::vector<JoinedMenuTable>& menuTables() {
  static std::vector<JoinedMenuTable> tables;
  return tables;
}

struct MenuHead {
  const char* caption;
  int helpContext;  // 0: none
};
// Indexed by MainMenuIndex, so the rows must keep the order of that enumeration.
const MenuHead kMenus[MainMenuCount] = {
    {"&Чек", 701},     {"УФ&Д", 0},  {"&Финансы", 1001},  {"&Техник", 0}, {"&Установки", 0},
    {"Настр&ойки", 0}, {"&ЦТО", 0},  {"&Инспектор", 0}, {"&ЭКЛЗ", 0},   {"Э&КЛ", 0},
};

// The inspector's items get their shortcuts when the window is shown.
struct ItemShortcut {
  const char* caption;
  const char* keys;
};
// Items are found by these captions, written without "&". An item whose caption differs is passed
// over silently and gets no shortcut from here.
const ItemShortcut kInspectorShortcuts[] = {
    {"Регистрация", "Ctrl+F"},
    {"Краткий отчет по дате", "Ctrl+D"},
    {"Полный отчет по дате", "Ctrl+R"},
    {"Краткий отчет по номеру", "Ctrl+N"},
    {"Полный отчет по номеру", "Ctrl+L"},
};

}  // namespace

void RegisterMenuItems(MainMenuIndex menu, std::span<const MenuItem> items,
                       const char* from) {
  // The span does not own its items, so the table behind it must stay alive for as long as the
  // list is used.
  menuTables().push_back({menu, items, from});
  if (Form1) Form1->addMenuItems(menu, items);
}

std::vector<JoinedMenuTable> JoinedMenuTables() { return menuTables(); }

namespace {
std::vector<JoinedWindowKeys>& keyTables() {
  static std::vector<JoinedWindowKeys> tables;
  return tables;
}
}  // namespace

void RegisterWindowKeys(std::span<const WindowKey> keys, const char* from) {
  keyTables().push_back({keys, from});
  if (Form1) Form1->addWindowKeys(keys);
}

std::vector<JoinedWindowKeys> JoinedWindowKeyTables() { return keyTables(); }

const char* MenuCaption(MainMenuIndex menu) { return kMenus[menu].caption; }

TForm1::TForm1() {
  Form1 = this;
  setObjectName(QStringLiteral("Form1"));
  MarkFormSource(this);
  setWindowTitle(QStringLiteral("KKT service program Ver 1.09"));
  setProperty("helpContext", 302);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  for (int i = 0; i < MainMenuCount; ++i) {
    menus_[i] = menuBar()->addMenu(QString::fromUtf8(kMenus[i].caption));
    menus_[i]->setObjectName(QStringLiteral("MainMenu%1").arg(i));
    if (kMenus[i].helpContext) menus_[i]->setProperty("helpContext", kMenus[i].helpContext);
  }
  menus_[MenuService]->menuAction()->setVisible(false);
  menus_[MenuInspector]->menuAction()->setVisible(false);

  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(QStringLiteral("KKT service  "), central);
  QFont title = Label1->font();
  title.setPointSize(28);
  title.setBold(true);
  title.setItalic(true);
  Label1->setFont(title);
  Label1->setAlignment(Qt::AlignCenter);
  ListBox1 = new ProtocolView(central);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setModel(&ProtocolLines());
  ListBox1->setVisible(false);
  ListBox1->installEventFilter(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ListBox1, 0, 0);  // covers the title while shown
  setCentralWidget(central);
  SetProtocolView(ListBox1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  Timer2 = new QTimer(this);
  Timer2->setInterval(100 * 1000);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  Timer2->start();

  setFixedSize(720, 520);
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());

  for (const JoinedMenuTable& t : menuTables()) addMenuItems(t.menu, t.items);
  for (const JoinedWindowKeys& t : keyTables()) addWindowKeys(t.keys);

  // FormCreate
  drv::CashDriverEnable(0);
}

bool TForm1::protocolShown() const { return ListBox1->isVisible(); }

void TForm1::showProtocol(bool on) { ListBox1->setVisible(on); }

void TForm1::focusProtocol() { ListBox1->setFocus(); }

void TForm1::onCountdownTick(QObject* context, void (*tick)()) {
  connect(Timer1, &QTimer::timeout, context, tick);
}

void TForm1::startCountdown() { Timer1->start(); }

void TForm1::stopCountdown() { Timer1->stop(); }

TForm1::~TForm1() {
  // FormDestroy: the log holds this run's lines whether the view is on or not;
  // a run ended before the window showed keeps the lines the shown list reads
  if (!shown_ && UseInfo.Protocol) LoadProtocolLog();
  SaveProtocolLog();
  SetProtocolView(nullptr);
  if (Form1 == this) Form1 = nullptr;
}

namespace {
QAction* findItem(const QMenu* menu, const QString& name) {
  for (QAction* a : menu->actions()) {
    if (a->objectName() == name) return a;
    // Descends into each submenu before going on to the next action, so the first match in menu
    // order wins.
    if (a->menu())
      if (QAction* found = findItem(a->menu(), name)) return found;
  }
  return nullptr;
}
}  // namespace

QAction* TForm1::item(const QString& name) const {
  for (QMenu* m : menus_)
    if (QAction* a = findItem(m, name)) return a;
  return nullptr;
}

QMenu* TForm1::submenu(QMenu* menu, const QString& caption) {
  // The caption is compared with its "&", so tables that share a submenu must spell it
  // identically; otherwise a second submenu is created.
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() == caption) return a->menu();
  return menu->addMenu(caption);
}

QAction* TForm1::itemByCaption(MainMenuIndex menu, const QString& text) const {
  // Only the menu's own entries are searched, not those inside its submenus.
  for (QAction* a : menus_[menu]->actions())
    if (QString(a->text()).remove(u'&') == text) return a;
  return nullptr;
}

void TForm1::setItemShortcut(QAction* action, const QKeySequence& keys) {
  // Both earlier bindings go first, since Qt treats the same keys bound twice as ambiguous and
  // triggers neither. For an action without an entry take gives a null pointer, which delete
  // ignores.
  delete windowShortcuts_.take(action);
  action->setShortcut({});
  if (keys.isEmpty()) return;
  if (action->isVisible()) {
    action->setShortcut(keys);
    return;
  }
  // Qt does not fire the shortcut of an invisible action, so a hidden item is triggered by a
  // shortcut owned by the window. The choice is made at this call: after a change of visibility
  // the shortcut has to be set again.
  auto* sc = new QShortcut(keys, this);
  connect(sc, &QShortcut::activated, action, &QAction::trigger);
  windowShortcuts_.insert(action, sc);
}

void TForm1::addMenuItems(MainMenuIndex menu, std::span<const MenuItem> items) {
  for (const MenuItem& it : items) {
    QMenu* m = it.submenu ? submenu(menus_[menu], QString::fromUtf8(it.submenu)) : menus_[menu];
    QAction* a = it.caption ? m->addAction(QString::fromUtf8(it.caption)) : m->addSeparator();
    if (it.name) a->setObjectName(QString::fromLatin1(it.name));
    a->setVisible(it.visible);
    if (it.helpContext) a->setProperty("helpContext", it.helpContext);
    a->setCheckable(it.checkable);
    if (it.slot) connect(a, &QAction::triggered, this, [this, slot = it.slot] { run(slot); });
    if (it.shortcut && *it.shortcut)
      setItemShortcut(a, QKeySequence(QString::fromLatin1(it.shortcut), QKeySequence::PortableText));
  }
  if (shown_ && menu == MenuInspector) applyInspectorShortcuts();
}

void TForm1::addWindowKeys(std::span<const WindowKey> keys) {
  for (const WindowKey& k : keys) {
    auto* sc =
        new QShortcut(QKeySequence(QString::fromLatin1(k.keys), QKeySequence::PortableText), this);
    if (k.slot) connect(sc, &QShortcut::activated, this, [this, slot = k.slot] { run(slot); });
  }
}

void TForm1::run(void (*slot)()) {
  // the menu an item came from is hidden by now: once the window system
  // took that, the window is drawn again over it, before the command may
  // block the window thread
  if (isVisible()) {
    ui::flushWindowSystem(true);
    repaint();
  }
  slot();
}

void TForm1::applyInspectorShortcuts() {
  // Can run repeatedly, because setItemShortcut replaces the earlier binding; captions not yet in
  // the menu are skipped.
  for (const ItemShortcut& s : kInspectorShortcuts)
    if (QAction* a = itemByCaption(MenuInspector, QString::fromUtf8(s.caption)))
      setItemShortcut(a, QKeySequence(QString::fromLatin1(s.keys), QKeySequence::PortableText));
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again each time a hidden window is shown, but FormShow must run once. The
  // flag is set first so that a show event arriving during FormShow does not start it again.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  drv::SetCommTimeout(RXmin, TXmin);
  ListBox1->setVisible(UseInfo.Protocol);
  if (QAction* a = item(QStringLiteral("N92"))) a->setChecked(UseInfo.Protocol);
  if (QAction* a = item(QStringLiteral("N126"))) a->setChecked(UseInfo.TimeAns);
  // The saved log is loaded only when the view is on, and before the selection, so that the last
  // line chosen is one of the loaded lines.
  if (UseInfo.Protocol) {
    LoadProtocolLog();
    SelectLastProtocolLine();
  }
  menus_[MenuInspector]->menuAction()->setVisible(true);
  menus_[MenuService]->menuAction()->setVisible(true);
  applyInspectorShortcuts();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (!ProtocolKeyPress(event)) QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops the key here, so the list does not also act on it.
  if (watched == ListBox1 && event->type() == QEvent::KeyPress &&
      ProtocolKeyPress(static_cast<QKeyEvent*>(event)))
    return true;
  return QMainWindow::eventFilter(watched, event);
}
