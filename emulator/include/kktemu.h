// kktemu: the register emulator as a library. A Server owns one register
// model and serves it on a loopback TCP port and/or a pseudo-terminal from a
// thread of its own; all public members are safe to call from other threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kktemu {

struct Options {
  std::string password = "KWTB";  // link password the register accepts
  std::string stateFile;          // empty: state lives for the run only
  bool verbose = false;           // log exchanges to stderr
  int lineMs = 100;               // print time of a line of reports and free documents
  std::string inspectorPassword = "0";  // factory one (at most 16), until the first registration
  bool jumper = false;
  std::string serialNumber = "00000012345";  // the factory's; "" = not certified (at most 12)            // the fiscal board's jumper: starts in monitor mode
};

// What the register has done, for tests and for the user's console.
struct Snapshot {
  std::string operatorName;    // from the last opening handshake
  std::string baud = "9600";   // speed set by ChangeBaudrate/SetInterfaceParam
  bool fiveWire = false;
  bool dateTimeInCommand = false;
  int32_t drawerEnable = -1;   // last CashDriverEnable argument, -1 = never
  uint32_t sessions = 0;       // StartSeans count
  uint32_t commands = 0;       // commands executed with success
  bool monitorMode = false;
  bool longRunning = false;
  bool shiftOpen = false;
  uint32_t shiftNumber = 0;     // of the shift open or last closed
  int64_t cash = 0;             // in the drawer, hundredths
  bool documentOpen = false;
  std::string documentState = "none";  // none, open, items, totalled, tendering, paid
  int registrations = 0;        // fiscal memory records used, 0..5
  uint32_t lastDocument = 0;    // through number of the last document printed
  // What the register is programmed with (texts UTF-8).
  uint32_t drawerOpenings = 0;  // CashDriverOpen count
  std::string display;          // the customer display's text
  uint8_t presenter[3] = {0, 0, 0};  // mode, presentation, action
  int group = 0;                // ChangeService group 0..4
  std::string groupOperator;
  int graphWidth = 0;           // the graphic header loaded (0: none)
  int graphHeight = 0;
  std::string graphDots;        // its rows of dots
};

// One command the register model ran (kept for the fault campaign's oracle).
struct Executed {
  uint64_t number = 0;  // from the server's start, in order
  uint8_t code = 0;
  unsigned error = 0;             // 0: done; else the refusal of its own rules
  std::vector<std::string> data;  // the data fields answered (5..)
};

class Server {
public:
  explicit Server(Options options = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on host:port (port 0 = an ephemeral port); returns the port.
  // Throws std::runtime_error when the socket cannot be bound.
  uint16_t listenTcp(uint16_t port = 0, const std::string& host = "127.0.0.1");
  // Opens a pseudo-terminal; returns the path of its slave side.
  std::string openPty();
  // Starts and stops the serving thread (stop is also done by the destructor).
  void start();
  void stop();

  // Fault injection; each applies to the next command frames received.
  void delayAnswers(int ms, int count = 1);      // answer later (after the ACK)
  void dropAnswers(int count = 1);               // ACK, then no answer
  void corruptAnswers(int count = 1);            // answer with bad check characters
  void nakCommands(int count = 1);               // answer NAK instead of executing
  void refuseCommand(int nth, int errorCode);    // the nth next command fails with errorCode
  void closeConnection(bool midAnswer = false);  // drop the link on the next command
  void makeLong(uint8_t code, int ms);           // code runs ms long (0: back to normal)
  void silence(bool on);                         // read but never answer anything
  // The next count successful answers carry exactly fields data fields
  // (cut, or padded with fields of width "0", 1..1000); 0 gives answers of
  // fields 0..4 only.
  void answerDataFields(int fields, int count = 1, int width = 1);
  // The ACKs of the next count command frames are followed by these bytes
  // (noise on the line before the answer).
  void noiseAfterAck(const std::string& bytes, int count = 1);
  // What the register sends goes out at this many bytes a second, one by
  // one (0: as fast as the peer takes it): a line slower than the answers.
  void slowLine(int bytesPerSecond);
  // Every fault above off, whatever is left of its count (a long code too).
  void clearFaults();
  // The commands the model ran, numbered from first on (the last 1000);
  // executedCount() is the number the next one gets.
  std::vector<Executed> executed(uint64_t first = 0) const;
  uint64_t executedCount() const;

  // Print time of a line of reports and free documents (0: no wait).
  void setLineMs(int ms);
  // The register's date (its clock keeps the host's time of day); 0, 0, 0
  // goes back to the host's date. Throws std::invalid_argument for a date
  // that is not real or outside 1996..2123.
  void setDate(int year, int month, int day);
  // The jumper on the fiscal board: set, the register is in monitor mode
  // (as it starts with the jumper set) and may reinitialise its control
  // memory; taken off, it stays in monitor mode until "Q".
  void setJumper(bool on);

  Snapshot snapshot() const;
  // The last 1000 command bodies received, in order (password replaced by
  // "****").
  std::vector<std::string> receivedCommands() const;
  // The last 64 KiB received outside frames (polls, interrupts, raw lines).
  std::string receivedRaw() const;
  // The last 10,000 lines printed (receipts, reports, free documents), UTF-8.
  std::vector<std::string> printed() const;
  // The bytes of the last free document closed (OpenFDoc to CloseFDoc),
  // exactly as its blocks came.
  std::string lastFreeDocument() const;
  // The fiscal memory as the bytes of its dump (layout: docs/emulator.md).
  std::vector<uint8_t> fiscalMemory() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kktemu
