// The main window: title, exchange protocol list, the ten menus, two timers.
// Each subsystem adds its own menu items from a table (RegisterMenuItems).
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QString>
#include <array>
#include <span>
#include <vector>

class QAction;
class QLabel;
class ProtocolView;
class QMenu;
class QTimer;

// The menus of the menu bar, left to right.
enum MainMenuIndex {
  MenuReceipt,     // "&Чек"
  MenuFreeDoc,     // "УФ&Д"
  MenuFinance,     // "&Финансы"
  MenuTechnician,  // "&Техник"
  MenuSetup,       // "&Установки"
  MenuSettings,    // "Настр&ойки"
  MenuService,     // "&ЦТО"
  MenuInspector,   // "&Инспектор"
  MenuEklz,        // "&ЭКЛЗ"
  MenuJournal,     // "Э&КЛ"
  MainMenuCount
};

// One row of a menu table, written with the field names:
//   {.caption = "&Итог", .name = "N12", .shortcut = "Alt+3", .helpContext = 703,
//    .slot = &N12Click},
// caption nullptr: a separator ({} or {.visible = false}).
struct MenuItem {
  const char* caption = nullptr;
  const char* name = nullptr;    // object name, such as "N92"
  const char* shortcut = "";     // portable text, such as "Shift+Ins"
  bool visible = true;
  int helpContext = 0;           // kept as the property "helpContext"
  void (*slot)() = nullptr;
  bool checkable = false;
  const char* submenu = nullptr;  // caption of a submenu of the menu to put it in
};

// Items joined before the main window is created are added by its
// constructor; later ones at once.
void RegisterMenuItems(MainMenuIndex menu, std::span<const MenuItem> items,
                       const char* from = __builtin_FILE());

// What the tables joined, for the map of the house (kktmap).
struct JoinedMenuTable {
  MainMenuIndex menu;
  std::span<const MenuItem> items;
  const char* file;  // of the table, where its handlers live too
};
std::vector<JoinedMenuTable> JoinedMenuTables();
const char* MenuCaption(MainMenuIndex menu);

// A key of the main window for a handler that no menu item leads to (the
// menus stay as the resource has them), written with the field names:
//   {.keys = "Ctrl+Shift+F1", .what = "the terminal window", .slot = &N47Click},
struct WindowKey {
  const char* keys = "";  // portable text
  const char* what = "";  // what it opens, for the map
  void (*slot)() = nullptr;
};
// Keys joined before the main window is created are set by its
// constructor; later ones at once.
void RegisterWindowKeys(std::span<const WindowKey> keys, const char* from = __builtin_FILE());
struct JoinedWindowKeys {
  std::span<const WindowKey> keys;
  const char* file;  // of the table
};
std::vector<JoinedWindowKeys> JoinedWindowKeyTables();

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  TForm1();
  ~TForm1() override;  // FormDestroy

  QLabel* Label1;
  ProtocolView* ListBox1;
  QTimer* Timer1;  // the command block's countdown
  QTimer* Timer2;

  QMenu* menu(MainMenuIndex index) const { return menus_[index]; }
  // The item with this object name, in any menu or submenu; nullptr when absent.
  QAction* item(const QString& name) const;
  // The item whose caption without "&" is text, in one menu.
  QAction* itemByCaption(MainMenuIndex menu, const QString& text) const;
  void addMenuItems(MainMenuIndex menu, std::span<const MenuItem> items);
  void addWindowKeys(std::span<const WindowKey> keys);
  // Sets an item's shortcut; a hidden item fires by a window shortcut of its
  // own, since a hidden menu item takes no keys.
  void setItemShortcut(QAction* action, const QKeySequence& keys);

  // The protocol list: shown over the title or not, and the focus on it.
  bool protocolShown() const;
  void showProtocol(bool on);
  void focusProtocol();
  // The command block's one-second countdown: each tick calls tick (its
  // context: the receiver that ends the connection), while it runs.
  void onCountdownTick(QObject* context, void (*tick)());
  void startCountdown();
  void stopCountdown();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormShow();
  // Runs a handler of a menu item or a key: the window drawn again first.
  void run(void (*slot)());
  void Timer2Timer() {}
  void applyInspectorShortcuts();
  // The submenu of menu with this caption, made on first use.
  QMenu* submenu(QMenu* menu, const QString& caption);

  std::array<QMenu*, MainMenuCount> menus_{};
  QHash<QAction*, QPointer<QShortcut>> windowShortcuts_;
  bool shown_ = false;
};

extern TForm1* Form1;
