// How the register is kept between runs: its state rows written whole to a
// store now and then, and between two such writes each answered command's
// durable changes appended to the store's log ("State file" in
// docs/emulator.md). The register owns one and tells it of each change.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StateFile.h"

namespace kktemu {

class StateSaver {
public:
  using SaveClock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSaveDelay{500};
  // rows: the register's state rows, its generationRow() among them, made
  // when first asked for. kept(f): f run on the state as a save keeps it.
  using Kept = std::function<void(const std::function<void()>&)>;
  StateSaver(StateStore store, std::function<const StateRows&()> rows, Kept kept);
  StateSaver(const StateSaver&) = delete;
  StateSaver& operator=(const StateSaver&) = delete;

  // A store to keep the state in was given.
  explicit operator bool() const { return static_cast<bool>(store_); }
  const std::string& name() const { return store_.name; }
  // The saver's own row: the generation of the log ("logno").
  StateRow generationRow() const;

  // Reads the state and replays its log over it, noting where each key was
  // read; true when either held a value. Throws std::runtime_error on a
  // broken file or record.
  bool load(StatePlaces& places);
  // What load() read was taken: the log's torn last record is cut, and the
  // rows count as written.
  void loaded();

  // After a change: the durable rows changed are appended to the log at once
  // (or, without a log or once the log is long, the state written whole);
  // the rest is written later.
  void changed();
  // Writes a change not yet written.
  void flush();
  // When flush() is due; none when nothing waits.
  std::optional<SaveClock::time_point> deadline() const;
  // What a save writes now.
  std::string keptText();

private:
  // Writes keptText() to the store whole, and starts its log afresh: the
  // log is folded into the state.
  void save();
  // Appends the durable rows whose stamps changed to the log; false when
  // it could not (the state was then written whole).
  bool appendLog(const std::vector<uint64_t>& stamps);
  // Applies the log's records that follow the state read; the size to cut
  // the log to when a torn record ends it.
  std::optional<std::size_t> replayLog(StatePlaces& places, bool& replayed);
  // The durable rows and their stamps now, in the same order.
  std::vector<const StateRow*> durableRows() const;
  std::vector<uint64_t> durableStamps() const;
  // The stamps of every row, in their order.
  std::vector<uint64_t> allStamps() const;
  template <typename F>
  auto asKept(F f);

  StateStore store_;
  std::function<const StateRows&()> rows_;
  Kept kept_;
  std::optional<std::size_t> cutAt_;   // of the log, once load() found a torn record
  std::vector<uint64_t> savedStamps_;  // of the durable rows, as last written
  std::vector<uint64_t> savedAll_;     // of every row, as last written
  std::optional<SaveClock::time_point> dirtySince_;
  // The log: its generation (the state's "logno": the log follows the state
  // written with the same), whether the log holds that generation's header,
  // its size and whether it holds records not folded yet; the durable rows'
  // values as last appended (a change appends what follows their common
  // beginning).
  static constexpr std::size_t kFoldLogBytes = 1 << 20;
  mutable uint64_t logGeneration_ = 0;  // read and written by generationRow()
  bool logReady_ = false;
  std::size_t logBytes_ = 0;
  bool logRecords_ = false;
  // An append failed: the log's end is not known until the state is next
  // written whole; durable changes are written whole meanwhile.
  bool logBroken_ = false;
  std::map<std::string, std::string, std::less<>> logged_;
};

}  // namespace kktemu
