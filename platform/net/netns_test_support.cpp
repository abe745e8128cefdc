/*
 * Test support for running one test inside a fresh Linux network namespace. The parent run creates
 * the namespace with the ip tool and gives it a veth pair and a default route. It then runs its
 * own executable inside the namespace with a gtest filter and an environment variable naming the
 * parent's namespace. The child compares that value with currentNetworkNamespace to confirm that
 * it really moved. Each namespace is named from a prefix and the process id and is deleted when
 * the parent's run ends, even after a failed assertion.
 */
#include "platform/net/netns_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace net::testing {

namespace {

// Output is discarded; only the shell's status is returned, and 0 means success.
int runQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// stderr is merged into the captured text. status is -1 when the pipe cannot be opened.
std::string runAndCapture(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  status = pclose(pipe);
  return output;
}

}  // namespace

std::string currentNetworkNamespace() {
  struct stat info{};
  if (stat("/proc/self/ns/net", &info) != 0) return "";
  // The device and inode of the namespace link identify it, so two processes in the same namespace
  // get the same text. The result is empty when stat fails.
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

void runChildTestInOwnNamespace(const NamespaceChildRun& run) {
  // The variable is set only in the child run, which must not create a namespace of its own.
  if (std::getenv(run.childVariable)) GTEST_SKIP() << "this is the run inside the namespace";
  if (geteuid() != 0) GTEST_SKIP() << "creating a network namespace needs root";
  if (runQuietly("ip -V") != 0) GTEST_SKIP() << "the ip tool (iproute2) is missing";

  char self[4096] = {};
  // One byte is kept free because readlink writes no terminator and the buffer starts zeroed.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // The process id keeps concurrent runs from sharing a namespace name.
  const std::string ns = run.namespacePrefix + std::to_string(getpid());
  ASSERT_EQ(runQuietly("ip netns add " + ns), 0) << "cannot create network namespace " << ns;
  struct Remove {
    std::string ns;
    // Deletes the namespace when the function returns, including an early return from a failed
    // ASSERT.
    ~Remove() { runQuietly("ip netns delete " + ns); }
  } remove{ns};

  // A veth pair with a default route gives the limited broadcast a way out;
  // the kernel also hands each local broadcast to the namespace's own listeners.
  for (std::string step : {std::string("link set lo up"), std::string("link add v0 type veth peer name v1"),
                           "addr add " + run.subnet + ".1/24 dev v0", "addr add " + run.subnet + ".2/24 dev v1",
                           std::string("link set v0 up"), std::string("link set v1 up"),
                           std::string("route add default dev v0")})
    ASSERT_EQ(runQuietly("ip -n " + ns + " " + step), 0) << step;

  int status = 0;
  // The child gets the parent's namespace id, so it can refuse to broadcast if it did not move.
  const std::string output = runAndCapture(std::string(run.childVariable) + "=" + currentNetworkNamespace() +
                                               " ip netns exec " + ns + " " + self +
                                               " --gtest_filter=" + run.childFilter,
                                           status);
  EXPECT_EQ(status, 0) << output;
  // Exactly one child test must pass and none may be skipped. A filter that matches nothing, or a
  // child that skips, fails the parent.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace net::testing
