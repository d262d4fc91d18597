// Documents without fiscal content: the non-fiscal receipt of free lines and
// the free document sent in blocks of any bytes. One of them may be open at
// a time, and none while a fiscal receipt is; while one is open no fiscal
// document and nothing outside documents starts. An open one is not kept
// over a restart; the shift counts them.
#pragma once

#include "Area.h"

namespace kktemu {

class NonFiscalArea : public Area {
public:
  explicit NonFiscalArea(RegisterModel& model);

  enum class Open { None, Receipt, FreeDocument };
  Open open() const { return open_; }
  // The bytes of the last free document closed, exactly as its blocks came.
  const std::string& lastFreeDocument() const { return lastFreeDocument_; }

  // The blocks of one free document take at most this many bytes in all.
  static constexpr std::size_t kMaxDocument = 1 << 20;
  static constexpr std::size_t kMaxBlock = 1000;

private:
  enum class Step { Start, Line, Close, OpenFree, Block, CloseFree };
  unsigned refusal(Step step) const;
  void begin(Open what);
  void end();
  // A free line on the tape, in pieces of its width.
  void printLine(std::string_view cp866);

  Reply StartReceiptNF(const Args& a);
  Reply LineReceiptNF(const Args& a);
  Reply LinesReceiptNF(const Args& a);
  Reply CloseReceiptNF(const Args& a);
  Reply OpenFDoc(const Args& a);
  Reply PrintFDoc(const Args& a);
  Reply CloseFDoc(const Args& a);

  Open open_ = Open::None;
  uint32_t docNumber_ = 0;
  std::string document_;  // blocks of the free document open now
  std::string lastFreeDocument_;
};

}  // namespace kktemu
