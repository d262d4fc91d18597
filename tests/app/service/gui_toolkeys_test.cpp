// The service tools that no menu item leads to, each opened by its key of
// the main window against the emulator; the keys clash with no other key of
// the window and no standard key.
#include "ShellFixture.h"

#include "Dialogs.h"
#include "Globals.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Monitor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>

#include <functional>

namespace {

class ToolKeys : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    writeIni(portSection() + QStringLiteral("[EMU01.09]\r\nSKL=1\r\n"));
    startProgram();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  }
  // Reads and drops what the register still sends (the rest of an upload
  // the user ended), until it has been quiet for a while.
  static void drainLine() {
    char buf[4096];
    for (int quiet = 0, i = 0; quiet < 10 && i < 500; ++i) {
      QTest::qWait(10);
      if (drv::GetCommStatus() > 0) {
        drv::ReadComm(buf, sizeof buf);
        quiet = 0;
      } else {
        ++quiet;
      }
    }
  }
  QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
  // A dump's file, the register in monitor mode already (as with the
  // jumper), and its first block's progress window ended by the user.
  void dumpScript(const char* file) {
    ui.file(path(file)).answer(QMessageBox::Yes);
    ui.dialog([](QDialog&) {
      Monitor.Done = true;
      return int(mrCancel);
    });
  }
};

TEST_F(ToolKeys, EachKeyOpensItsTool) {
  writeFile(path("image.bin"), QByteArray(64, 'x'));
  writeFile(path("bad.hex"), ":0100000022DD\r\n");
  struct Case {
    Qt::Key key;
    std::function<void()> script;
    QString shown;  // the first window shown, or else the last message
  };
  const Case cases[] = {
      {Qt::Key_F1, [this] { ui.dialog([](QDialog&) { return 0; }); }, "Окно монитора"},
      // the switch, then the terminal: the register stays in monitor mode
      {Qt::Key_F2, [this] { ui.dialog([](QDialog&) { return 0; }); }, "Окно монитора"},
      {Qt::Key_F3, [this] { dumpScript("cmos.hex"); }, "Чтение дампа CMOS(0000-6024)в файл"},
      {Qt::Key_F4, [this] { dumpScript("flash.hex"); }, "Чтение дампа ФН(0000-10000)в файл"},
      {Qt::Key_F5, [this] { dumpScript("fmrom.hex"); }, "Чтение дампа ПЗУ ФН(0000-1000)в файл"},
      {Qt::Key_F7, [this] { dumpScript("tape.hex"); }, "Чтение дампа ПЗУ СКЛ(0000-2000)в файл"},
      {Qt::Key_F8, [this] { dumpScript("rom.hex"); }, "Чтение дампа младш ПЗУ(0000-8000)в файл"},
      {Qt::Key_F9, [this] { ui.file(path("bad.hex")); },
       "Формат файла не соответствует HEX-формату!"},
      {Qt::Key_F10, [this] { ui.file(path("image.bin")); }, "Преобразование файла завершено!"},
      // no description file beside the settings: the hex view
      {Qt::Key_F11,
       [this] { ui.file(path("image.bin")).dialog([](QDialog&) { return int(mrCancel); }); },
       "Дамп контрольной памяти (CMOS)"},
      {Qt::Key_F12,
       [this] { ui.file(path("image.bin")).dialog([](QDialog&) { return int(mrCancel); }); },
       "Данные фискализации/перерегистрации"},
      {Qt::Key_Insert, [this] { ui.file({}); }, "Выберите двоичный файл для сравнения."},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    ui.dialogsShown.clear();
    Monitor = MonitorState{};
    c.script();
    Form1->activateWindow();  // a progress window shown without modality took it
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, c.key, Qt::ControlModifier | Qt::ShiftModifier);
    const QString shown = !ui.dialogsShown.isEmpty() ? ui.dialogsShown.value(0)
                                                     : ui.texts().value(ui.texts().size() - 1);
    EXPECT_EQ(shown, c.shown) << QKeySequence(c.key).toString().toStdString() << " "
                              << ui.texts().join(u'|').toStdString();
    EXPECT_FALSE(ui.pending()) << QKeySequence(c.key).toString().toStdString();
    drainLine();
  }
  // the dumps were interrupted and told so
  EXPECT_TRUE(emu->snapshot().monitorMode);
  EXPECT_FALSE(WorkFile.isOpen());
  checkScript();
}

// Every key sequence the window answers to, with how many take it.
QMap<QKeySequence, int> WindowKeys() {
  QMap<QKeySequence, int> keys;
  std::function<void(const QMenu*)> walk = [&](const QMenu* m) {
    for (const QAction* a : m->actions()) {
      if (!a->shortcut().isEmpty()) ++keys[a->shortcut()];
      if (a->menu()) walk(a->menu());
    }
  };
  for (int i = 0; i < MainMenuCount; ++i) walk(Form1->menu(MainMenuIndex(i)));
  for (const QShortcut* s : Form1->findChildren<QShortcut*>()) ++keys[s->key()];
  return keys;
}

TEST_F(ToolKeys, TheKeysClashWithNoOtherKey) {
  const QMap<QKeySequence, int> keys = WindowKeys();
  int tools = 0;
  for (const JoinedWindowKeys& t : JoinedWindowKeyTables())
    for (const WindowKey& k : t.keys) {
      ++tools;
      const QKeySequence seq(QString::fromLatin1(k.keys), QKeySequence::PortableText);
      ASSERT_FALSE(seq.isEmpty()) << k.keys;
      EXPECT_EQ(keys.value(seq), 1) << k.keys;
      for (int s = QKeySequence::HelpContents; s <= QKeySequence::Cancel; ++s)
        EXPECT_FALSE(QKeySequence::keyBindings(QKeySequence::StandardKey(s)).contains(seq))
            << k.keys << " " << s;
    }
  EXPECT_EQ(tools,
            12);  // the terminal twice, five dumps, three conversions, the viewer, the analysis
}

}  // namespace
