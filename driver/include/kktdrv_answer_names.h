/* For C++: ans::<function>::<field>, the number of that answer field
 * (GetFldStr, GetFldWord, GetFldByte), made from the rows of
 * kktdrv_answers.h, so GetFldWord(ans::GetNumbers::receipt) reads field 6.
 * A list's row names its first item's fields. ans::Head names every
 * answer's own fields 1..4; a row's head_ is the last of them and its end_
 * the field after its last named, so a row names end_ - head_ - 1 fields
 * (a list: the fields of one item). */
#ifndef KKTDRV_ANSWER_NAMES_H
#define KKTDRV_ANSWER_NAMES_H

#ifdef __cplusplus
namespace ans {
struct Head {
  enum Field : int { mode = 1, status, error, printer };
};
#define KKT_ANSWER_NAMES(...) __VA_ARGS__
#define KKT_ANSWER(function, fields)                                           \
  struct function {                                                            \
    enum Field : int { head_ = Head::printer, KKT_ANSWER_NAMES fields, end_ }; \
  };
#define KKT_ANSWER_AS(function, other) \
  struct function : other {};
#include "kktdrv_answers.h"
#undef KKT_ANSWER_NAMES
}  // namespace ans
#endif

#endif
