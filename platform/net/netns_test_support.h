#pragma once
// Tests that broadcast for real do it only inside a network namespace they
// create themselves (POSIX, root, iproute2). The pattern is two tests in one
// program: a parent test that creates the namespace and re-runs this same
// program inside it with a filter selecting the child test, and the child
// test, which checks that it really is in another namespace before it sends
// anything. Nothing is ever broadcast on the machine's own network.

#include <string>

namespace net::testing {

// Identity of the calling process's network namespace ("device:inode"),
// empty when it cannot be read.
std::string currentNetworkNamespace();

struct NamespaceChildRun {
  // Environment variable that marks the child run; the parent passes its own
  // namespace identity in it, for the child to compare against.
  const char* childVariable;
  // The namespace is named this plus the process id.
  std::string namespacePrefix;
  // The first three parts of an IPv4 /24 for the veth pair inside the
  // namespace; the ends get .1 and .2.
  std::string subnet;
  // --gtest_filter for the child run; it must select exactly one test.
  std::string childFilter;
};

// The whole body of a parent test. Skips (with the reason) in the child run,
// when not root, or without the ip tool. Otherwise creates the namespace with
// loopback and a veth pair whose default route gives the limited broadcast a
// way out, runs the child test inside it, expects it to pass and not to skip,
// and removes the namespace again. Failures and skips are recorded on the
// current test; the caller adds nothing after this call.
void runChildTestInOwnNamespace(const NamespaceChildRun& run);

}  // namespace net::testing
