/*
 * Keeps the register's rows in a store as one whole text, with a log of the changes made since.
 * load() reads the text and lays the log over it when both carry the same generation; loaded()
 * follows it, cutting a torn end and taking the stamps that changed() compares with. A moved
 * durable stamp is appended to the log at once, while other changes wait for the time deadline()
 * gives. save() folds everything into a new text of the next generation, which makes the older log
 * void.
 */
#include "StateSaver.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace kktemu {

namespace {

// A row without a stamp of its own is written out and hashed, so each comparison costs a full
// write of that row.
uint64_t stampOf(const StateRow& row) {
  return row.stamp ? row.stamp() : std::hash<std::string>{}(row.write());
}

}  // namespace

StateSaver::StateSaver(StateStore store, std::function<const StateRows&()> rows, Kept kept)
    : store_(std::move(store)), rows_(std::move(rows)), kept_(std::move(kept)) {}

StateRow StateSaver::generationRow() const {
  StateRow generation = numberRow("logno", logGeneration_);
  // The lambda holds this, so the row must not be used after the saver is gone.
  generation.atStart = [this] { return logGeneration_ == 0; };
  return generation;
}

// kept_ takes a function without a result, so the result is carried out through a local. Its type
// must be default constructible, and kept_ must run the function before it returns.
template <typename F>
auto StateSaver::asKept(F f) {
  decltype(f()) out;
  kept_([&] { out = f(); });
  return out;
}

bool StateSaver::load(StatePlaces& places) {
  auto text = store_.read();
  // The text goes first: it restores the generation that replayLog() compares, and the values
  // whose beginnings log entries may keep.
  if (text) readStateText(*text, rows_(), store_.name, &places);
  bool replayed = false;
  cutAt_ = store_.log ? replayLog(places, replayed) : std::nullopt;
  return text || replayed;
}

void StateSaver::loaded() {
  // a torn last record was never answered: it goes, before any record follows
  if (cutAt_) store_.log.cut(*cutAt_);
  cutAt_.reset();
  for (const StateRow& row : rows_())
    if (row.written) row.written();
  savedStamps_ = durableStamps();
  savedAll_ = allStamps();
}

std::optional<std::size_t> StateSaver::replayLog(StatePlaces& places, bool& replayed) {
  const auto text = store_.log.read();
  if (!text) return std::nullopt;
  const LogText log = readLogText(*text, store_.log.name);
  // a log begun but not written, or one the state was written over since:
  // started afresh before the first record
  if (!log.generation || *log.generation != logGeneration_) return std::nullopt;
  logReady_ = true;
  // The torn end is left out of the size, since loaded() cuts it before anything is appended.
  logBytes_ = log.goodLength;
  logRecords_ = !log.records.empty();
  const auto place = [&](int line) {
    return "state log " + store_.log.name + " line " + std::to_string(line);
  };
  // each key's value as the records leave it, read by its row once
  struct Value {
    const StateRow* row;
    std::string text;
    int line;
  };
  std::map<std::string, Value, std::less<>> values;
  for (const LogRecord& record : log.records)
    for (const LogEntry& e : record) {
      auto at = values.find(e.key);
      if (at == values.end()) {
        const auto& rows = rows_();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&e](const StateRow& r) { return r.key == e.key; });
        if (row == rows.end())
          throw std::runtime_error(place(e.line) + ": no such key \"" + e.key + "\"");
        // A first entry that keeps a beginning builds on the value just read from the state text;
        // one that replaces the whole value needs no such start.
        at = values.emplace(e.key, Value{&*row, e.kept ? row->write() : std::string(), e.line})
                 .first;
      }
      Value& v = at->second;
      if (e.kept && *e.kept > v.text.size())
        throw std::runtime_error(place(e.line) + ": \"" + e.key +
                                 "\" keeps more than its value holds");
      // With "ABCDEF" held, an entry that keeps 4 and brings "XY" leaves "ABCDXY". The check above
      // matters because resize() to a greater length would fill up with zero bytes.
      if (e.kept)
        v.text.resize(*e.kept);
      else
        v.text.clear();
      v.text += e.value;
      v.line = e.line;
    }
  for (auto& [key, v] : values) {
    if (!v.row->read(v.text))
      throw std::runtime_error(place(v.line) + ": cannot read \"" + key + "\"");
    places[key] = place(v.line);
  }
  replayed = !values.empty();
  return log.goodLength < text->size() ? std::optional(log.goodLength) : std::nullopt;
}

std::vector<const StateRow*> StateSaver::durableRows() const {
  std::vector<const StateRow*> out;
  for (const StateRow& row : rows_())
    if (row.durable) out.push_back(&row);
  return out;
}

std::vector<uint64_t> StateSaver::durableStamps() const {
  std::vector<uint64_t> out;
  for (const StateRow* row : durableRows()) out.push_back(stampOf(*row));
  return out;
}

std::vector<uint64_t> StateSaver::allStamps() const {
  std::vector<uint64_t> out;
  for (const StateRow& row : rows_()) out.push_back(stampOf(row));
  return out;
}

void StateSaver::changed() {
  if (!store_) return;
  const auto stamps = durableStamps();
  if (stamps != savedStamps_) {
    // The log is folded once it reaches 1048576 bytes, which bounds what a restart has to replay.
    if (!store_.log || logBroken_ || logBytes_ >= kFoldLogBytes) return save();
    if (appendLog(stamps)) return;
  }
  // Only the first waiting change sets the time, so a steady run of changes cannot put the save
  // off for ever.
  if (!dirtySince_) dirtySince_ = SaveClock::now();
}

bool StateSaver::appendLog(const std::vector<uint64_t>& stamps) {
  // what follows a long common beginning is appended alone
  constexpr std::size_t kKeptAtLeast = 64;
  // every row changed since the state was last written goes with the durable
  // ones: a restart finds the register as it was at this command's answer
  const auto& rows = rows_();
  LogRecord record;
  const auto now = asKept([&] {
    // Stamps and values are taken within one kept_ call, so both describe the same state.
    auto all = allStamps();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i < savedAll_.size() && all[i] == savedAll_[i]) continue;
      if (rows[i].tail) {
        StateRow::Tail t = rows[i].tail();
        record.push_back({rows[i].key, t.kept, std::move(t.text), 0});
        continue;
      }
      LogEntry e{rows[i].key, std::nullopt, rows[i].write(), 0};
      // A key not logged since the last save starts empty here and so goes whole. The map is
      // updated before the append is known to succeed; a failure sets logBroken_, and appending
      // resumes only after a save has cleared the map.
      std::string& before = logged_[e.key];
      const std::size_t common = std::size_t(
          std::mismatch(before.begin(), before.end(), e.value.begin(), e.value.end()).first -
          before.begin());
      before = e.value;
      // A 200-byte value that first differs at byte 150 is logged as 150 kept and 50 new bytes;
      // one with only 10 in common goes whole.
      if (common >= kKeptAtLeast) {
        e.kept = common;
        e.value.erase(0, common);
      }
      record.push_back(std::move(e));
    }
    return all;
  });
  try {
    if (!logReady_) {
      const std::string header = logHeader(logGeneration_);
      store_.log.reset(header);
      logReady_ = true;
      logBytes_ = header.size();
    }
    const std::string text = logRecord(record);
    store_.log.append(text);
    logBytes_ += text.size();
    logRecords_ = true;
    savedStamps_ = stamps;
    savedAll_ = now;
    dirtySince_.reset();  // nothing waits
    return true;
  } catch (const std::exception& e) {
    std::cerr << "kktemu: " << e.what() << '\n';
    logBroken_ = true;  // appended to again once the state is written whole
    save();
    return false;
  }
}

void StateSaver::flush() {
  // Records in the log are folded even when no change waits.
  if (dirtySince_ || logRecords_) save();
}

std::optional<StateSaver::SaveClock::time_point> StateSaver::deadline() const {
  if (!dirtySince_) return std::nullopt;
  return *dirtySince_ + kSaveDelay;
}

std::string StateSaver::keptText() {
  return asKept([this] { return stateText(rows_()); });
}

void StateSaver::save() {
  if (!store_) return;
  try {
    // the state written whole is of the next generation: the log written so
    // far follows an older state from then on
    if (store_.log) ++logGeneration_;
    store_.write(keptText());
    // Taken outside kept_, as changed() takes them, while savedAll_ is taken inside, as in
    // appendLog(). Each must be compared with stamps taken the same way.
    savedStamps_ = durableStamps();
    savedAll_ = asKept([this] { return allStamps(); });
    dirtySince_.reset();
    logged_.clear();
    for (const StateRow& row : rows_())
      if (row.written) row.written();
  } catch (const std::exception& e) {
    std::cerr << "kktemu: " << e.what() << '\n';
    dirtySince_ = SaveClock::now();  // tried again later, not at once and again
    return;
  }
  if (!store_.log) return;
  logRecords_ = false;
  logBroken_ = false;
  try {
    const std::string header = logHeader(logGeneration_);
    store_.log.reset(header);
    logReady_ = true;
    logBytes_ = header.size();
  } catch (const std::exception& e) {
    std::cerr << "kktemu: " << e.what() << '\n';
    // The state is already written, so this is no failed save: appendLog() tries the header again
    // before its first record.
    logReady_ = false;
  }
}

}  // namespace kktemu
