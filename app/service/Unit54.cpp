#include "Unit54.h"

#include "ImageViewer.h"
#include "Ui.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm54> Form54;

TForm54::TForm54(QWidget* parent) : KktDialog(QString(), parent) {
  bindForm(Form54);
  buildWhenUsed();
}

void TForm54::build() {
  auto* v = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  const QFont font = FixedPitchFont();
  ListBox1->setFont(font);
  ListBox1->setUniformItemSizes(true);
  ListBox1->installEventFilter(this);
  v->addWidget(ListBox1);
  Button1 = addButton(QStringLiteral("&Дамп"), mrNo);
  Button2 = addButton(QStringLiteral("&Выйти"), mrCancel);
  Button3 = new QPushButton(QStringLiteral("&Сохранить"), this);
  Button3->setAutoDefault(false);
  connect(Button3, &QPushButton::clicked, this, [this] { SaveListToFile(ListBox1); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
    if (button1Result_ == mrNo) OpenImageEntry();
  });
  v->addLayout(buttonRow({Button1, Button3, Button2}));
  resize(QFontMetrics(font).horizontalAdvance(QString(84, u'0')), 480);
}

void TForm54::setButton1(const QString& caption, int modalResult) {
  Button1->setText(caption);
  setModalResult(Button1, modalResult);
  // The copy must change together with the button, since FormShow, double-click and Enter all test
  // it to tell the views apart.
  button1Result_ = modalResult;
}

int TForm54::execView() {
  FormShow();
  ListBox1->setFocus();
  return ui::exec(*this);
}

void TForm54::showRecord(const QString& caption, const QStringList& lines) {
  ListBox1->clear();
  setWindowTitle(caption);
  ListBox1->addItems(lines);
  ListBox1->setCurrentRow(0);
}

int TForm54::currentEntry() const { return ListBox1->currentRow(); }

void TForm54::FormShow() {
  ImageFields.level = 0;
  if (button1Result_ == mrNo) {
    setListFontSize(11);
    ShowImageRecord(" CMOS");
  } else {
    showHexView();
  }
}

void TForm54::showHexView() {
  ListBox1->clear();
  // The size is capped at INT32_MAX to fit the 32-bit DumpFileSize. For example, 40 bytes give 2
  // rows, at offsets 0 and 16.
  DumpFileSize = qint32(qMin<qsizetype>(hex_.size(), INT32_MAX));
  const qint64 rows = DumpFileSize / 16;  // a last part of fewer than 16 bytes is not shown
  ProgressWindow progress(QStringLiteral("Преобразование файла в дамп"), 0, int(qMax<qint64>(rows - 1, 0)));
  QStringList lines;
  lines.reserve(rows);
  for (qint64 r = 0; r < rows; ++r) {
    const memimg::DumpLine line = memimg::MakeDumpLine(16 * r, hex_.bytes(16 * r, 16));
    lines << line.hex + OemFieldText(line.chars);
    // The progress moves once per 256 rows, that is every 4096 bytes, so that drawing it does not
    // slow the conversion.
    if ((r & 0xFF) == 0) progress.setPosition(int(r));
  }
  ListBox1->addItems(lines);
  setListFontSize(8);
}

void TForm54::setListFontSize(int points) {
  QFont f = ListBox1->font();
  f.setPointSize(points);
  ListBox1->setFont(f);
}

bool TForm54::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Escape goes up a level and is consumed, or the dialog would close. Enter is consumed in both
    // views, so it cannot press a default button.
    if (key == Qt::Key_Escape) {
      LeaveImageLevel();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (button1Result_ == mrNo) OpenImageEntry();
      return true;
    }
  }
  return KktDialog::eventFilter(watched, event);
}
