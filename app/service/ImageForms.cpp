#include "ImageForms.h"

#include "ImageViewer.h"
#include "JournalWalk.h"
#include "Startup.h"
#include "Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using memimg::MemoryView;

// How a value is read from the record.
enum class Value { Index, Word, WordHex, Byte, Thousandths, Money, OemText, PlainText, ClockDate,
                   ClockTime, Payment, Operation, PackedDate, Minutes, Line };

// The offset counts from the start of the record. The kinds Index, ClockDate, ClockTime, Payment
// and Operation ignore it, because ValueText takes them from the index argument or from fixed
// bytes of the record.
struct ImageValueRow {
  const char* label;
  Value kind;
  int offset = 0;
  int length = 0;  // of a text
};
struct ImageValueGroup {
  const char* caption;  // "": rows without a box
  QList<ImageValueRow> rows;
};
// A status byte can be split between two groups: with firstBit 4, box 0 shows bit 4 and box 3
// shows bit 7. With firstBit -1 a box is ticked for any nonzero byte.
struct ImageCheckGroup {
  const char* caption;  // "": boxes without a group box
  QStringList boxes;
  int offset;           // byte of the bits
  int firstBit;         // box k shows bit firstBit + k; -1: the byte is not 0
};
struct ImageFormButton {
  const char* caption;
  int modalResult;
};
// The rows of kForms are brace-initialised by position, so the order of these members must match
// the table. Trailing members left out of a row keep the defaults given here.
struct ImageFormLayout {
  const char* name;
  const char* caption;
  QList<ImageValueGroup> values;
  QList<ImageCheckGroup> checks;
  QList<ImageFormButton> buttons;
  int size = 0;        // bytes of a record (of the structure for a single form)
  int count = 0;       // records of an array; 0: a single form
  int first = 0;       // the first index shown
  bool esc = true;     // Esc closes it
};

namespace {

const char* const kErrorBoxes[] = {"Ошибка контрольной суммы", "Ошибка данных",
                                   "Ошибка теста записи", "Ошибка записи контрольной суммы "};

// Four boxes fill half a byte, which is why TForm62 uses the list at bits 0 and 4 of two bytes.
QStringList PageBoxes() { return {kErrorBoxes[0], kErrorBoxes[1], kErrorBoxes[2], kErrorBoxes[3]}; }

// Numbers after the buttons are size, count, first and esc. For TForm57, 36, 11, 1 means records
// of 36 bytes with indexes 1 to 10 shown: index 1 starts 36 bytes after the field, and record 0 is
// skipped. A size of 0, as in TForm64, turns off the bounds check before the form opens. For
// TForm63 the size covers just the fixed head of 17 bytes; the text after it varies in length.
const ImageFormLayout kForms[] = {
    {"TForm57", "Счетчики танков отдела",
     {{"", {{"Номер отдела", Value::Index}, {"Остаток НП", Value::Thousandths, 32}}},
      {"Покупка", {{"Число операций", Value::Word, 0}, {"Количество", Value::Thousandths, 2},
                   {"Сумма", Value::Money, 6}}},
      {"Возвр. покупки", {{"Число операций", Value::Word, 16}, {"Количество", Value::Thousandths, 18},
                          {"Сумма", Value::Money, 22}}}},
     {}, {{"&Следующий", mrOk}, {"&Выход", mrCancel}}, 36, 11, 1},
    {"TForm58", "Параметры валюты",
     {{"", {{"Индекс валюты", Value::Index}, {"Наименование валюты", Value::OemText, 1, 4},
            {"Число знаков после запятой", Value::Byte, 5}}}},
     {{"", {"Печать знаков после запятой"}, 0, -1}}, {{"&Следующий", mrOk}, {"&Выход", mrCancel}}, 7, 2},
    {"TForm60", "Другие ошибки CMOS", {},
     {{"", {"Неверная сигнатура в конце CMOS", "Неверная сигнатура в начале CMOS",
            "Несоответствие номера Z-отчета CMOS", "Ошибка контрольной суммы страницы Work",
            "Ошибка контрольной суммы страницы Permanent", "Ошибка версии CMOS"}, 0, 0}},
     {{"&Выйти", mrOk}}, 1},
    {"TForm61", "Статус аппаратуры", {},
     {{"", {"Ошибка страницы CMOS - Init", "Ошибка страницы CMOS - Permanent",
            "Ошибка страницы CMOS - Work", "Ошибка страницы CMOS - свободная", "Ошибка в данных CMOS",
            "Ошибка фискального модуля", "Ошибка трассы кода", "Ошибка принтера"}, 0, 0}},
     {{"&Выйти", mrOk}}, 1},
    {"TForm62", "Статус страниц CMOS", {},
     {{"Статус страницы  Init", PageBoxes(), 0, 0}, {"Статус страницы  Work", PageBoxes(), 0, 4},
      {"Статус страницы  Permanent", PageBoxes(), 1, 0}, {"Статус страницы  Other", PageBoxes(), 1, 4}},
     {{"&Выход", mrOk}}, 2},
    {"TForm64", "Буфер приема", {{"", {{"", Value::Line, 0, 256}}}}, {}, {{"&Выйти", mrOk}}, 0},
    {"TForm65", "Содержимое регистров",
     {{"", {{"Регистр CS", Value::WordHex, 0}, {"Регистр IP", Value::WordHex, 2},
            {"Регистр SS", Value::WordHex, 4}, {"Регистр SP", Value::WordHex, 6},
            {"Конец сигнатуры", Value::WordHex, 8}}}},
     {}, {{"&Выйти", mrOk}}, 10},
    {"TForm66", "Системные часы",
     {{"", {{"Дата (дд.мм.гг)", Value::ClockDate}, {"Время (чч.мм.сс)", Value::ClockTime},
            {"День недели", Value::Byte, 4}, {"Флаг", Value::Byte, 0}}}},
     {}, {{"&Выйти", mrOk}}, 8},
    {"TForm80", "Описатель колонки",
     {{"", {{"Номер в массиве", Value::Index}, {"Номер колонки", Value::Byte, 0},
            {"Номер отдела", Value::Byte, 1}}}},
     {}, {{"&Следующий", mrOk}, {"&Выйти", mrCancel}}, 2, 128},
    {"TForm81", "Счетчики налива колонки",
     {{"", {{"Номер в массиве", Value::Index}, {"Статус", Value::WordHex, 0},
            {"Оплачено", Value::Thousandths, 2}, {"Налито", Value::Thousandths, 6},
            {"Продажа", Value::Word, 10}, {"Количество", Value::Thousandths, 12}, {"Сумма", Value::Money, 16},
            {"Коррекция", Value::Word, 26}, {"Количество", Value::Thousandths, 28},
            {"Сумма", Value::Money, 32}}}},
     {}, {{"&Следующий", mrOk}, {"&Выйти", mrCancel}}, 42, 128},
    {"TForm91", "Параметры отдела/товара",
     {{"", {{"Номер в массиве", Value::Index}, {"Индекс отдела/товара", Value::Byte, 10},
            {"Название отдела/товара", Value::OemText, 0, 10}, {"Номер следующего", Value::Word, 12},
            {"Номер товара (первого)", Value::Word, 14}}}},
     {}, {{"&Следующий", mrOk}, {"&Выход", mrCancel}}, 16, 451, 0, false},
    {"TForm92", "Счетчики отдела/товара",
     {{"", {{"Номер в массиве", Value::Index}, {"Продаж", Value::Word, 0}, {"Возвратов", Value::Word, 2},
            {"Аннулирований", Value::Word, 4}, {"Итоговая сумма", Value::Money, 6}}}},
     {}, {{"&Следующий", mrOk}, {"&Выход", mrCancel}}, 16, 451, 0, false},
    {"TForm63", "Электронный журнал",
     {{"", {{"Вид платежа", Value::Payment}, {"Вид операции", Value::Operation},
            {"Номер документа", Value::Word, 1}, {"Дата", Value::PackedDate, 3},
            {"Время", Value::Minutes, 5}, {"Сумма", Value::Money, 7},
            {"Информация", Value::PlainText, 17, 256}}}},
     {}, {{"< &Назад", mrNo}, {"&Вперед >", mrOk}, {"&Выйти", mrCancel}}, 17},
};

QString ValueText(const ImageValueRow& row, const MemoryView& m, qint64 p, int index, int textLength) {
  const qint64 at = p + row.offset;
  auto hex4 = [](quint16 w) { return QStringLiteral("%1").arg(w, 4, 16, QLatin1Char('0')).toUpper(); };
  switch (row.kind) {
    case Value::Index: return QString::number(index);
    case Value::Word: return QString::number(m.word(at));
    case Value::WordHex: return hex4(m.word(at));
    case Value::Byte: return QString::number(m.byte(at));
    case Value::Thousandths: return memimg::FormatThousandths(m.int32(at));
    case Value::Money: return memimg::FormatMoney(m, at, NewMemoryFormat).value_or(QString());
    case Value::OemText: return OemFieldText(m.text(at, row.length, '\0'));
    case Value::Line: return OemFieldText(m.text(at, textLength ? textLength : row.length, '\0'));
    case Value::PlainText: return memimg::RegisterText(m.text(at, m.size(), '\0'), false);
    case Value::ClockDate:
      return memimg::BcdToText(m.byte(p + 5)) + u'.' + memimg::BcdToText(m.byte(p + 6)) + u'.' +
             memimg::BcdToText(m.byte(p + 7));
    case Value::ClockTime:
      return memimg::BcdToText(m.byte(p + 3)) + u'.' + memimg::BcdToText(m.byte(p + 2)) + u'.' +
             memimg::BcdToText(m.byte(p + 1));
    case Value::Payment:
      return memimg::JournalPaymentName(m.byte(p) >> 4);
    case Value::Operation:
      return memimg::JournalOperationName(m.byte(p) & 0x07);
    case Value::PackedDate: return memimg::FormatPackedDate(m.word(at));
    case Value::Minutes: return memimg::FormatMinutes(m.word(at));
  }
  return {};
}

void ShowOutside() { ui::error(QStringLiteral("Поле лежит за пределами образа!")); }

// The journal walker: the form shows the walk's record; Forward and Back
// move it.
void WalkJournal(ImageForm& f, memimg::JournalWalk walk, const MemoryView& m) {
  for (;;) {
    f.fill(m, walk.current(), 0);
    const int r = ui::exec(f);
    if (r == mrCancel) return;
    if (r == mrOk)
      walk.forward();
    else if (r == mrNo)
      walk.back();
  }
}

struct Opener {
  quint8 type;
  const char* form;
  const char* caption;  // set when shown; nullptr: the form's own
  int textLength;
};
// Two field types share TForm64 and differ in title and text length, so both are set at each
// opening. A type without a row here makes OpenImageForm return false.
const Opener kOpeners[] = {
    {memimg::kReceiveBuffer, "TForm64", "Буфер приема", 256},
    {memimg::kUserBuffer, "TForm64", "Буфер пользователя", 99},
    {memimg::kJournal, "TForm63", nullptr, 0},
    {memimg::kRegisters, "TForm65", nullptr, 0},
    {memimg::kClock, "TForm66", nullptr, 0},
    {memimg::kCurrencies, "TForm58", nullptr, 0},
    {memimg::kHardwareStatus, "TForm61", nullptr, 0},
    {memimg::kPageStatus, "TForm62", nullptr, 0},
    {memimg::kCmosErrors, "TForm60", nullptr, 0},
    {memimg::kDeptParams, "TForm91", nullptr, 0},
    {memimg::kDeptCounters, "TForm92", nullptr, 0},
    {memimg::kColumns, "TForm80", nullptr, 0},
    {memimg::kTankCounters, "TForm57", nullptr, 0},
    {memimg::kFillCounters, "TForm81", nullptr, 0},
};

}  // namespace

// An empty caption adds the inner layout directly and makes the form itself the owner of the
// controls.
QWidget* ImageForm::placeGroup(QVBoxLayout* v, const char* caption, QLayout* inner) {
  if (!*caption) {
    v->addLayout(inner);
    return this;
  }
  auto* box = new QGroupBox(QString::fromUtf8(caption), this);
  box->setLayout(inner);
  v->addWidget(box);
  return box;
}

ImageForm::ImageForm(const ImageFormLayout& layout, QWidget* parent)
    : KktDialog(QString::fromUtf8(layout.caption), parent), layout_(layout) {
  setObjectName(QString::fromUtf8(layout.name).mid(1));
  buildWhenUsed();
}

void ImageForm::build() {
  auto* v = new QVBoxLayout(this);
  for (const ImageValueGroup& g : layout_.values) {
    auto* grid = new QGridLayout;
    QWidget* owner = placeGroup(v, g.caption, grid);
    for (const ImageValueRow& row : g.rows) {
      const int r = grid->rowCount();
      if (row.kind == Value::Line) {
        Edit1 = new QLineEdit(owner);
        Edit1->setReadOnly(true);
        Edit1->setMaxLength(256);
        Edit1->setMinimumWidth(QFontMetrics(Edit1->font()).horizontalAdvance(QString(60, u'0')));
        grid->addWidget(Edit1, r, 0, 1, 2);
        values_ << nullptr;
        continue;
      }
      auto* value = new QLabel(QStringLiteral("0"), owner);
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      if (row.kind == Value::PlainText) {  // a journal text of any length
        value->setWordWrap(true);
        value->setMaximumWidth(QFontMetrics(value->font()).horizontalAdvance(QString(48, u'0')));
      }
      value->setMinimumWidth(QFontMetrics(value->font()).horizontalAdvance(QString(14, u'0')));
      grid->addWidget(new QLabel(QString::fromUtf8(row.label), owner), r, 0);
      grid->addWidget(value, r, 1);
      values_ << value;
    }
  }
  for (const ImageCheckGroup& g : layout_.checks) {
    auto* boxes = new QVBoxLayout;
    QWidget* owner = placeGroup(v, g.caption, boxes);
    for (const QString& caption : g.boxes) {
      auto* c = new QCheckBox(caption, owner);
      c->setEnabled(false);
      boxes->addWidget(c);
      boxes_ << c;
    }
  }
  auto* row = new QHBoxLayout;
  for (const ImageFormButton& b : layout_.buttons) {
    QPushButton* button = addButton(QString::fromUtf8(b.caption), b.modalResult);
    row->addWidget(button);
    buttons_ << button;
  }
  v->addLayout(row);
  v->setSizeConstraint(QLayout::SetFixedSize);  // grows with a longer value, never clips it
}

// The counter k runs on across the groups, matching the order in which the constructor appended
// labels and boxes. Groups or rows must therefore be walked in the same order in both places.
void ImageForm::fill(const MemoryView& m, qint64 p, int index, int textLength) {
  int k = 0;
  for (const ImageValueGroup& g : layout_.values)
    for (const ImageValueRow& row : g.rows) {
      const QString text = ValueText(row, m, p, index, textLength);
      // A null entry marks the line-edit row, whose text goes to Edit1. The counter advances in
      // either case.
      if (QLabel* l = values_.value(k++)) l->setText(text);
      else if (Edit1) Edit1->setText(text);
    }
  k = 0;
  for (const ImageCheckGroup& g : layout_.checks)
    for (int b = 0; b < g.boxes.size(); ++b) {
      const quint8 byte = m.byte(p + g.offset);
      // With firstBit 4 and b 1 the byte is shifted by 5, so 0x20 ticks the second box of that
      // group.
      boxes_[k++]->setChecked(g.firstBit < 0 ? byte != 0 : (byte >> (g.firstBit + b)) & 1);
    }
  // The window is reused for each record, so the focus is put back on the first button.
  if (!buttons_.isEmpty()) buttons_.front()->setFocus();
}

// A row number out of range gives a null label, and then the text of Edit1 or an empty string.
QString ImageForm::valueText(int row) const {
  const QLabel* l = values_.value(row);
  return l ? l->text() : Edit1 ? Edit1->text() : QString();
}

// value() returns null for an index out of range, so such a box counts as unchecked.
bool ImageForm::boxChecked(int box) const { return boxes_.value(box) && boxes_[box]->isChecked(); }

void ImageForm::keyPressEvent(QKeyEvent* event) {
  // The key is swallowed before the base class sees it; TForm91 and TForm92 are the forms with esc
  // set to false.
  if (!layout_.esc && event->key() == Qt::Key_Escape) return;  // only the buttons close it
  KktDialog::keyPressEvent(event);
}

void RegisterImageForms() {
  // The lambda captures a reference to a static table row, which stays valid however late the form
  // is created.
  for (const ImageFormLayout& l : kForms)
    RegisterForm(QString::fromUtf8(l.name), [&l] {
      auto* w = new ImageForm(l);
      MarkFormSource(w);
      return w;
    });
}

ImageForm* ImageFormByName(const char* name) {
  // Gives null when no form of that name is found or when it is of another class.
  return qobject_cast<ImageForm*>(FormByName(QString::fromUtf8(name)));
}

bool OpenImageForm(quint8 type, quint32 v) {
  const Opener* o = nullptr;
  for (const Opener& x : kOpeners)
    if (x.type == type) o = &x;
  if (!o) return false;
  ImageForm* f = ImageFormByName(o->form);
  if (!f) return true;
  const ImageFormLayout& l = f->layout();
  const MemoryView m = ImageBuffer();
  if (o->caption) f->setWindowTitle(QString::fromUtf8(o->caption));
  if (type == memimg::kJournal) {
    if (auto walk = memimg::JournalWalk::start(m, v))
      WalkJournal(*f, *walk, m);
    else
      ShowOutside();
    return true;
  }
  if (l.count == 0) {
    if (l.size > 0 && !m.has(v, l.size)) ShowOutside();
    else {
      f->fill(m, v, 0, o->textLength);
      ui::exec(*f);
    }
    return true;
  }
  int last = l.count - 1;  // the last index whose record lies whole in the image
  while (last >= l.first && !m.has(qint64(v) + qint64(last) * l.size, l.size)) --last;
  if (last < l.first) {
    ShowOutside();
    return true;
  }
  for (int i = l.first;;) {
    f->fill(m, qint64(v) + qint64(i) * l.size, i);
    if (ui::exec(*f) == mrCancel) return true;
    i = i < last ? i + 1 : l.first;
  }
}
