// The common dialog parts: key filters and the radio group; message boxes
// and the file chooser as the user sees them.
#include "Dialogs.h"
#include "Helpers.h"
#include "ScopedLocale.h"
#include "TempFiles.h"
#include "Ui.h"
#include "Unit23.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTextDocument>
#include <QTreeView>

#include <QCheckBox>
#include <QClipboard>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxTest, TitledByItsKindWithRussianAll) {
  const struct {
    QMessageBox::Icon icon;
    const char* title;
  } cases[] = {
      {QMessageBox::Critical, "Ошибка"},
      {QMessageBox::Warning, "Предупреждение"},
      {QMessageBox::Question, "Подтверждение"},
      {QMessageBox::Information, "Информация"},
  };
  for (const auto& c : cases) {
    auto box = ui::makeMessageBox({c.icon, QStringLiteral("текст"), QMessageBox::Ok});
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
  }
  auto box = ui::makeMessageBox({QMessageBox::Question, QStringLiteral("?"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll});
  EXPECT_EQ(box->button(QMessageBox::YesToAll)->text(), QStringLiteral("&Все"));
  EXPECT_EQ(box->textFormat(), Qt::PlainText);  // a "<" in a file name stays text
}

// Lines "label<TAB>value" stand in a table: their values in one column.
TEST(MessageBoxTest, LabelledLinesStandInColumns) {
  auto box = ui::makeMessageBox({QMessageBox::Question,
                                 QStringLiteral("Вопрос:\nРег. номер:\t123\nИНН:\t<77>\nДалее?"),
                                 QMessageBox::Yes | QMessageBox::No});
  EXPECT_EQ(box->textFormat(), Qt::RichText);
  QTextDocument doc;
  doc.setHtml(box->text());
  const QString shown = doc.toPlainText();  // the table's cells, a line each
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Вопрос:\nРег. номер:\n123\nИНН:\n<77>\n"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("Далее?")));
  EXPECT_EQ(box->text().count(QStringLiteral("<tr>")), 2);
}

// The chooser's files model once it has read dir; nullptr when it did not.
QFileSystemModel* loadDir(QFileDialog& dlg, const QString& dir) {
  auto* model = dlg.findChild<QFileSystemModel*>();
  if (!model) return nullptr;
  bool loaded = false;
  QObject::connect(model, &QFileSystemModel::directoryLoaded,
                   [&](const QString& d) { loaded = loaded || d == dir; });
  dlg.setDirectory(dir);
  if (!QTest::qWaitFor([&] { return loaded; }, 5000)) return nullptr;
  // and the information of every file it lists
  const auto described = [&] {
    const QModelIndex parent = model->index(dir);
    for (int i = 0; i < model->rowCount(parent); ++i)
      if (!model->fileInfo(model->index(i, 0, parent)).exists()) return false;
    return true;
  };
  if (!QTest::qWaitFor(described, 5000)) return nullptr;
  return model;
}

// The files the chooser lists in dir with the filter of the given index, or
// with the one the user then chose in its list of filters.
QStringList listedFiles(const QString& dir, int filterIndex, int chosenIndex = 0) {
  QFileDialog dlg;
  ui::setUpFileChooser(dlg, OpenFileDialogFilter(), filterIndex);
  if (chosenIndex) {
    auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!combo) return {};
    combo->setCurrentIndex(chosenIndex - 1);
    emit combo->activated(chosenIndex - 1);  // as a click sends them
    emit combo->textActivated(combo->currentText());
  }
  QFileSystemModel* model = loadDir(dlg, dir);
  if (!model) return {};
  QStringList names;
  const QModelIndex parent = model->index(dir);
  for (int i = 0; i < model->rowCount(parent); ++i)
    names << model->index(i, 0, parent).data().toString();
  names.sort();
  return names;
}

TEST(FileChooserTest, EveryFileMeansAlsoThoseWithoutADot) {
  TempFiles tmp;
  for (const char* name : {"README", "a.txt", "b.CMD"}) TempFiles::put(tmp.path(name), "x");
  const QString dir = tmp.dir().path();
  // A pattern "*.*" taken literally would leave README out.
  EXPECT_EQ(listedFiles(dir, 7), (QStringList{"README", "a.txt", "b.CMD"}));
  EXPECT_EQ(listedFiles(dir, 3), (QStringList{"a.txt"}));
  // Opened with filter 3 and switched to 7, the list must widen; the next line goes the other way,
  // from 7 to 1, and must narrow. Both fail if the filter given at opening stays in force.
  EXPECT_EQ(listedFiles(dir, 3, 7), (QStringList{"README", "a.txt", "b.CMD"}));
  EXPECT_EQ(listedFiles(dir, 7, 1), (QStringList{"b.CMD"}));
}

// Sizes, types and dates read in Russian whatever the locale; the columns are as
// wide as their texts.
TEST(FileChooserTest, SizesTypesAndDatesReadInRussianInColumnsWideEnough) {
  const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
  TempFiles tmp;
  TempFiles::put(tmp.path("a.CMD"), QByteArray(2048, 'x'));
  const QString dir = tmp.dir().path();
  ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("sub")));
  QFileDialog dlg;
  ui::setUpFileChooser(dlg, OpenFileDialogFilter(), 1);
  QFileSystemModel* files = loadDir(dlg, dir);
  ASSERT_NE(files, nullptr);
  QAbstractItemModel* shown = dlg.proxyModel();
  ASSERT_NE(shown, nullptr);
  const QModelIndex file = dlg.proxyModel()->mapFromSource(files->index(tmp.path("a.CMD")));
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  const QString size = shown->index(file.row(), 1, file.parent()).data().toString();
  const QString date = shown->index(file.row(), 3, file.parent()).data().toString();
  EXPECT_EQ(size, russian.formattedDataSize(2048));
  EXPECT_EQ(date,
            russian.toString(QFileInfo(tmp.path("a.CMD")).lastModified(), QLocale::ShortFormat));
  EXPECT_NE(size, QLocale().formattedDataSize(2048));
  EXPECT_EQ(shown->index(file.row(), 2, file.parent()).data().toString(),
            QStringLiteral("Файл \"CMD\""));
  const QModelIndex sub = dlg.proxyModel()->mapFromSource(files->index(tmp.path("sub")));
  EXPECT_EQ(shown->index(sub.row(), 2, sub.parent()).data().toString(), QStringLiteral("Папка"));
  dlg.show();
  auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  const auto wideEnough = [&](int c) {
    const QString text = shown->index(file.row(), c, file.parent()).data().toString();
    return view->header()->sectionSize(c) >= view->fontMetrics().horizontalAdvance(text);
  };
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return wideEnough(1) && wideEnough(2) && wideEnough(3); }, 5000));
  for (int c = 1; c <= 3; ++c) EXPECT_TRUE(wideEnough(c)) << c;
}

// Each index opens on its own filter, the Intel-HEX one with its double blank too.
TEST(FileChooserTest, EveryIndexOpensOnItsFilter) {
  TempFiles tmp;
  for (const char* name : {"a.CMD", "b.DMP", "c.TXT", "d.HEX", "e.hex", "f.BIN", "g.ETL"})
    TempFiles::put(tmp.path(name), "x");
  const QString dir = tmp.dir().path();
  const QList<QStringList> listed = {{"a.CMD"}, {"b.DMP"}, {"c.TXT"}, {"d.HEX", "e.hex"},
                                     {"f.BIN"}, {"g.ETL"}};
  for (int i = 1; i <= int(listed.size()); ++i) {
    EXPECT_EQ(listedFiles(dir, i), listed[i - 1]) << i;
    QFileDialog dlg;
    ui::setUpFileChooser(dlg, OpenFileDialogFilter(), i);
    EXPECT_EQ(dlg.selectedNameFilter(), dlg.nameFilters().value(i - 1)) << i;
  }
}

TEST(KeyFilterTest, AcceptsByKind) {
  struct Case {
    KeyFilter filter;
    const char* accepted;
    // Digits refuses the backspace that DigitsBackspace takes. The string beside the kind lists
    // the extra characters for DigitsAndSigns: with ".-" the minus passes and the plus does not.
    const char* refused;
  } cases[] = {
      {{KeyFilter::Digits, {}}, "0123456789", "a-.\b"},
      {{KeyFilter::DigitsBackspace, {}}, "09\b", "a-. "},
      {{KeyFilter::DigitsAndSigns, QStringLiteral(".-")}, "5.-\b", "+,a"},
      {{KeyFilter::Hex, {}}, "09afAF\b", "gG-x"},
      {{KeyFilter::Any, {}}, "a-\b", ""},
  };
  // Characters are tried one at a time, as single key presses. An empty refused string, as for
  // Any, simply skips the second loop.
  for (const Case& c : cases) {
    for (const char* p = c.accepted; *p; ++p)
      EXPECT_TRUE(c.filter.accepts(QString(QChar(*p)))) << int(c.filter.kind) << " " << *p;
    for (const char* p = c.refused; *p; ++p)
      EXPECT_FALSE(c.filter.accepts(QString(QChar(*p)))) << int(c.filter.kind) << " " << *p;
    // keys without text (arrows, Delete) and Enter are never filtered
    EXPECT_TRUE(c.filter.accepts(QString()));
    EXPECT_TRUE(c.filter.accepts(QStringLiteral("\r")));
  }
}

// What is pasted keeps the characters the box's keys would take; what the
// program sets stays as it is.
TEST(KeyFilterTest, PastedTextIsFilteredAsTypedKeys) {
  struct Case {
    KeyFilter filter;
    const char* pasted;
    const char* kept;
  } cases[] = {
      {{KeyFilter::Digits, {}}, " -5x", "5"},
      {{KeyFilter::DigitsBackspace, {}}, "1 2\t3\n", "123"},
      {{KeyFilter::DigitsAndSigns, QStringLiteral(".-")}, "-1,5.0a", "-15.0"},
      {{KeyFilter::Hex, {}}, "0xFfg1", "0Ff1"},
      {{KeyFilter::Any, {}}, " -5x", " -5x"},
  };
  for (const Case& c : cases) {
    KktDialog d(QStringLiteral("d"));
    auto* e = new QLineEdit(&d);
    d.setKeyFilter(e, c.filter);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QString::fromUtf8(c.kept)) << c.pasted;
    e->selectAll();  // a paste over a selection: the same
    e->paste();
    EXPECT_EQ(e->text(), QString::fromUtf8(c.kept)) << c.pasted;
  }
  KktDialog d(QStringLiteral("d"));
  auto* e = new QLineEdit(&d);
  d.setKeyFilter(e, {KeyFilter::Digits, {}});
  e->setText(QStringLiteral("7"));
  e->setCursorPosition(0);
  QApplication::clipboard()->setText(QStringLiteral("a1b"));
  e->paste();
  EXPECT_EQ(e->text(), QStringLiteral("17"));
  EXPECT_EQ(e->cursorPosition(), 1);
  e->setText(QStringLiteral("2.00"));
  EXPECT_EQ(e->text(), QStringLiteral("2.00"));
  e->setCursorPosition(4);
  QApplication::clipboard()->setText(QStringLiteral("5."));
  e->paste();
  EXPECT_EQ(e->text(), QStringLiteral("2.005"));
}

// Only the display is masked. Code reading text() still gets the characters entered, and the mask
// is an asterisk whatever the widget style would use.
TEST(PasswordEditTest, ShowsAnAsteriskPerCharacter) {
  QLineEdit edit;
  MakePasswordEdit(&edit);
  edit.setText(QStringLiteral("KWTB"));
  EXPECT_EQ(edit.displayText(), QStringLiteral("****"));
  EXPECT_EQ(edit.text(), QStringLiteral("KWTB"));
}

// Five items in two columns make three rows, so item i stands at row i % 3, column i / 3: item 2
// at (2, 0), item 3 at (0, 1).
TEST(RadioGroupTest, ColumnsFilledTopToBottomAndOneChoice) {
  RadioGroup g(QStringLiteral("&Скорость"), {"a", "b", "c", "d", "e"}, 2);
  auto* grid = static_cast<QGridLayout*>(g.layout());
  auto cell = [&](int i) {
    int row, col, rs, cs;
    grid->getItemPosition(grid->indexOf(g.button(i)), &row, &col, &rs, &cs);
    return std::pair(row, col);
  };
  EXPECT_EQ(cell(0), std::pair(0, 0));
  EXPECT_EQ(cell(2), std::pair(2, 0));
  EXPECT_EQ(cell(3), std::pair(0, 1));
  // Nothing is chosen at first: the index is -1 and the text empty. Setting -1 at the end brings
  // that state back.
  EXPECT_EQ(g.itemIndex(), -1);
  EXPECT_EQ(g.itemText(), QString());
  EXPECT_TRUE(g.chooseText(QStringLiteral("d")));
  EXPECT_EQ(g.itemIndex(), 3);
  EXPECT_FALSE(g.chooseText(QStringLiteral("D")));  // exact comparison: the choice stays
  EXPECT_EQ(g.itemText(), QStringLiteral("d"));
  g.setItemIndex(-1);
  EXPECT_EQ(g.itemIndex(), -1);
}

TEST(EnterMovesFocusTest, EditAndCheckBoxesPassTheFocusOnAndSwallowEnter) {
  TForm23 f;
  f.show();
  // Focus is reported only within the active window, so the steps below mean nothing until the
  // form is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  struct Step {
    QWidget* from;
    QWidget* to;
  } steps[] = {
      {f.Edit1, f.RadioGroup1->button(0)},  // the speeds come next
      {f.CheckBox1, f.CheckBox3},           // past the disabled "&Работа в сети"
      {f.CheckBox3, f.Button1},             // past the disabled date/time box
  };
  // Each step sets its own starting focus, so it does not depend on where the step before ended.
  for (const Step& s : steps) {
    s.from->setFocus();
    QTest::keyClick(s.from, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->metaObject()->className();
    EXPECT_TRUE(f.isVisible());  // swallowed: no button pressed
  }
  // Enter moved the focus without toggling the boxes it was pressed in.
  EXPECT_FALSE(f.CheckBox1->isChecked());
  EXPECT_FALSE(f.CheckBox3->isChecked());
}

}  // namespace

#include "Startup.h"

#include <QApplication>

namespace {

TEST(TranslationTest, StandardButtonsReadInRussian) {
  LoadRussianTranslation(*qApp);
  // translate() returns the source text when it finds no translation, so a translation that failed
  // to load shows up here as "Cancel".
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Abort"), QStringLiteral("Прервать"));
}

}  // namespace
