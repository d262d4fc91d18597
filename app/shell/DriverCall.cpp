// Driver calls: a command still running is waited out.
#include "MainDef.h"
#include "Unit53.h"
#include "kktdrv.h"

#include <algorithm>
#include <iterator>

namespace drv {

namespace {

template <class F>
detail::AnyFunction any(F* f) {
  return reinterpret_cast<detail::AnyFunction>(f);
}

// Functions whose 64609 is not an operation the register goes on with: the
// connection (closed again), the last answer (the wait's own), raw frames
// (the command block's rules) and the bill acceptor (a device of its own).
bool waitedOut(detail::AnyFunction f) {
  const detail::AnyFunction kOwnEnd[] = {
      any(&::OpenDLLPlus),     any(&::OpenTCPDLL),  any(&::GetLastAnswer),   any(&::DllComWrite),
      any(&::SetBillAcceptor), any(&::SetBillType), any(&::RunBillAcceptor),
  };
  return std::find(std::begin(kOwnEnd), std::end(kOwnEnd), f) == std::end(kOwnEnd);
}

int g_depth = 0;  // calls under way
bool g_waitedOut = false;

}  // namespace

bool lastCallWaitedOut() { return g_waitedOut; }

namespace detail {

int run(const std::function<int()>& call, AnyFunction which) {
  if (g_depth == 0) g_waitedOut = false;
  const int rc = [&] {
    const BusyCursor busy;
    ++g_depth;
    const int r = call();
    --g_depth;
    return r;
  }();
  if (rc != KKT_STILL_RUNNING || g_depth > 0 || !waitedOut(which)) return rc;
  const int end = WaitOutOperation();
  g_waitedOut = true;
  return end;
}

}  // namespace detail

}  // namespace drv
