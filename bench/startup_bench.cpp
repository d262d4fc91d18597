// Start-up: kktserv (offscreen, connected to an in-process emulator, every
// form created) to its first painted main window, against an empty Qt main
// window, each a new process, in alternating blocks.
#include "Measure.h"
#include "kktemu.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// POSIX leaves the declaration of environ to the program; launch copies it for its children.
extern char** environ;

namespace {

// Runs program in dir until it reports its first paint.
void launch(const std::string& program, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  // The child inherits the pipe's write end under the same number, since pipe() sets no
  // close-on-exec: with fds[1] at 4 it gets KKT_BENCH_FD=4.
  env.push_back("KKT_BENCH_FD=" + std::to_string(fds[1]));
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, as a growing vector moves its strings and would
  // leave them dangling.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
    std::perror(program.c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy open, a child that died before painting would never give end of file
  // and the read below would block forever.
  close(fds[1]);
  char byte = 0;
  // One byte means painted; 0 is end of file, the child having ended without a report.
  const bool painted = read(fds[0], &byte, 1) == 1;
  close(fds[0]);
  int status = 0;
  // Waiting for the exit reaps the child and keeps successive launches from overlapping.
  waitpid(pid, &status, 0);
  if (!painted) {
    std::fprintf(stderr, "bench: %s ended without painting (status %d)\n", program.c_str(), status);
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options o = bench::parseOptions(argc, argv, nullptr);
  kktemu::Server emu;
  const uint16_t port = emu.listenTcp();
  emu.start();
  const auto dir = std::filesystem::temp_directory_path() / ("kktserv_startup_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "kktserv.ini") << "[Port]\nDevName=TCP\nTSERVER=127.0.0.1\nTPORT=" << port << "\n";
  // Made absolute because the children change to dir before the program path is resolved.
  const std::string here = std::filesystem::absolute(argv[0]).parent_path().string();
  const std::string app = here + "/firstpaint/kktserv", empty = here + "/startup_empty";
  auto p = bench::alternate([&] { launch(app, dir.string()); }, [&] { launch(empty, dir.string()); }, o);
  std::printf("start-up to the first painted main window (a new process each):\n");
  bench::printSide("kktserv, every form", p.a);
  bench::printSide("empty Qt main window", p.b);
  bench::printRatio("startup", p.ratio(), 2);
  emu.stop();
  std::filesystem::remove_all(dir);
  return 0;
}
