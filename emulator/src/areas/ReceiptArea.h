// Fiscal documents and what prints outside them: the receipt rows, the free
// document and the cut after a slip. The document itself is the register's
// Receipt; a closed one goes into the shift.
#pragma once

#include "Area.h"

namespace kktemu {

class ReceiptArea : public Area {
public:
  explicit ReceiptArea(RegisterModel& model);

private:
  // A receipt open past the shift's 24 hours takes nothing but its
  // cancelling (then X and Z reports): KKT_R_SHIFT_OVER, else 0.
  unsigned shiftOver() const;

  Reply StartReceiptPlus(const Args& a);
  Reply ItemReceiptEx(const Args& a);
  Reply ItemDepReceiptEx(const Args& a);
  Reply TotalReceiptPlus(const Args& a);
  Reply SubTotalReceiptPlus(const Args& a);
  Reply TenderReceiptEx(const Args& a);
  Reply ComissionReceiptEx(const Args& a);
  Reply TaxReceiptPlus(const Args& a);
  Reply BarcodeReceipt(const Args& a);
  Reply CommentReceipt(const Args& a);
  Reply CloseReceipt(const Args& a);
  Reply CancelReceipt(const Args& a);
  Reply FreeDoc(const Args& a);
  Reply CutPaper(const Args& a);
};

}  // namespace kktemu
