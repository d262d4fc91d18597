// What a command gives back to the line: its refusal code, its data fields
// and, for a command that prints long, the time its answer waits.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kktdrv_answer_names.h"
#include "kktwire.h"

namespace kktemu {

struct Reply {
  unsigned error = 0;
  std::vector<std::string> data;  // answer fields 5..
  kktwire::Padding padding = {};  // fields after data, made in the frame
  int printMs = 0;                // the answer comes when printing ends
};

// A reply's data fields by their names in the answer table
// (kktdrv_answers.h): a field of another command's row does not compile.
//   using F = ans::GetNumbers;
//   return Answer<F>().set(F::document, ...).set(F::receipt, ...);
template <typename Row>
class Answer {
public:
  using Field = typename Row::Field;

  // field's text; a field before it left unset is empty
  Answer& set(Field field, std::string text) & {
    put(field, std::move(text));
    return *this;
  }
  Answer&& set(Field field, std::string text) && { return std::move(set(field, std::move(text))); }
  // texts from field on: a list, a run of totals
  Answer& from(Field field, std::vector<std::string> texts) & {
    int at = field;
    data_.reserve(std::size_t(at - Row::head_ - 1) + texts.size());
    for (std::string& t : texts) put(at++, std::move(t));
    return *this;
  }
  Answer&& from(Field field, std::vector<std::string> texts) && {
    return std::move(from(field, std::move(texts)));
  }

  operator Reply() const& { return {0, data_}; }
  operator Reply() && { return {0, std::move(data_)}; }

private:
  void put(int field, std::string text) {
    const auto i = std::size_t(field - Row::head_ - 1);
    if (data_.size() <= i) data_.resize(i + 1);
    data_[i] = std::move(text);
  }

  std::vector<std::string> data_;
};

}  // namespace kktemu
