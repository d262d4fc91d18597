#include "PaymentCommands.h"

#include "Command.h"
#include "Helpers.h"
#include "Numbers.h"
#include "Ui.h"
#include "Unit114.h"
#include "Unit115.h"
#include "Unit41.h"
#include "Unit43.h"

#include <optional>

namespace {

constexpr int kLastPayment = 15;
constexpr int kLastTax = 7;

// An index box read for sending: a conversion error and a range error each
// bring their message and the dialog again (false).
struct IndexRule {
  // Inclusive: with 15 the text "15" passes and "16" is refused.
  int last;
  const char* outOfRange;
};
const IndexRule kPaymentIndex{kLastPayment, "Индекс платежа должен быть от 0 до 15!"};
const IndexRule kTaxIndex{kLastTax, "Индекс налога должен быть от 0 до 7!"};

template <class Dialog>
bool takeIndex(Dialog& dialog, const IndexRule& rule, int& into) {
  const auto n = ParseDecimal(dialog.indexText());
  if (!n) {
    dialog.refuseIndex();
    ShowConvertError();
    return false;
  }
  if (*n < 0 || *n > rule.last) {
    dialog.refuseIndex();
    ui::error(QString::fromUtf8(rule.outOfRange));
    return false;
  }
  into = int(*n);
  return true;
}

// Shows the dialog until check() takes what it holds; false when the user
// leaves it with anything but its OK button.
bool ExecChecked(QDialog& dialog, const std::function<bool()>& check) {
  // check() itself shows the error, so the loop only has to open the dialog again; leaving without
  // OK skips the check altogether.
  for (;;) {
    if (ui::exec(dialog) != mrOk) return false;
    if (check()) return true;
  }
}

// The index of a payment type or a tax, asked in TForm41.
std::optional<int> AskIndex(const QString& caption, const QString& label, const IndexRule& rule) {
  TForm41& f = *Form41;
  f.prepare(caption, label);
  int index = 0;
  if (!ExecChecked(f, [&] { return takeIndex(f, rule, index); })) return std::nullopt;
  return index;
}

}  // namespace

void N74Click() {
  TForm43& f = *Form43;
  f.showNew();
  int index = 0, currency = 0;
  const bool go = ExecChecked(f, [&] {
    const auto c = ParseDecimal(f.currencyText());
    if (!c) {
      f.refuseCurrency();
      ShowConvertError();
      return false;
    }
    currency = int(*c);
    return takeIndex(f, kPaymentIndex, index);
  });
  if (!go) return;
  const PaymentTyped p = f.typed();
  CommandOk(drv::call(::SetPayment, index, p.name, p.twoLines ? 1 : 0, p.change ? 1 : 0, currency,
                      p.operations, p.rate));
}

void N75Click() {
  const auto index = AskIndex(QStringLiteral("Запрос параметров платежа"),
                              QStringLiteral("Индекс платежа[0..15]:"), kPaymentIndex);
  if (!index || !CommandOk(drv::call(::GetPayment, *index))) return;
  using F = ans::GetPayment;
  PaymentShown p;
  p.index = drv::GetFldByte(F::index);
  p.name = drv::GetFldStr(F::name);
  p.twoLines = drv::GetFldByte(F::twoLines) == 1;  // only 1 checks it
  p.change = drv::GetFldByte(F::change) == 1;
  p.currency = drv::GetFldByte(F::currency);
  p.operations = drv::GetFldByte(F::operations);
  p.rate = drv::GetFldStr(F::rate);
  Form43->showPayment(p, QStringLiteral("Возврат"));
}

void N156Click() {
  TForm114& f = *Form114;
  f.showTax({.index = QStringLiteral("0"),
             .name = QStringLiteral("НДС"),
             .percent = QStringLiteral("20"),
             .minimum = QStringLiteral("0")});
  f.setEditable(true);
  int index = 0;
  if (!ExecChecked(f, [&] { return takeIndex(f, kTaxIndex, index); })) return;
  const TaxBoxes t = f.tax();
  CommandOk(drv::call(::SetTaxes, index, f.kind(), t.name, t.percent, t.minimum));
}

void N157Click() {
  const auto index = AskIndex(QStringLiteral("Запрос параметров налогов"),
                              QStringLiteral("Индекс налога[0..7]:"), kTaxIndex);
  if (!index || !CommandOk(drv::call(::GetTaxes, *index))) return;
  TForm114& f = *Form114;
  using F = ans::GetTaxes;
  f.showTax({.index = QString::number(drv::GetFldByte(F::index)),
             .name = drv::GetFldStr(F::name),
             .percent = drv::GetFldStr(F::percent),
             .minimum = drv::GetFldStr(F::minimum)});
  f.setKind(drv::GetFldByte(F::kind));
  f.setEditable(false);
  ui::exec(f);  // either button closes it
}

void N158Click() {
  TForm115& f = *Form115;
  if (ui::exec(f) != mrOk) return;
  const int group = f.group();
  const QString name = f.operatorName();
  // an empty operator box sends no operator at all
  if (name.isEmpty())
    CommandOk(drv::call(::ChangeService, group, static_cast<const char*>(nullptr)));
  else
    CommandOk(drv::call(::ChangeService, group, name));
}
