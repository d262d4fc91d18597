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

  Snapshot snapshot() const;
  // The last 1000 command bodies received, in order (password replaced by
  // "****").
  std::vector<std::string> receivedCommands() const;
  // The last 64 KiB received outside frames (polls, interrupts, raw lines).
  std::string receivedRaw() const;
  // Lines printed on the receipt tape.
  std::vector<std::string> printed() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kktemu
