// Entry point of the Win32 test executable. GoogleTest's own printer also hands every failure to
// OutputDebugStringA, which raises an exception to reach a debugger; where Windows code runs under
// an emulator (see scripts/setup.sh) that exception ends the process, and with it the report of
// every test after the first failure. This printer writes failures to stdout only.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>

namespace {

class StdoutOnlyPrinter : public testing::EmptyTestEventListener {
 public:
  explicit StdoutOnlyPrinter(testing::TestEventListener* inner) : inner_(inner) {}

  void OnTestProgramStart(const testing::UnitTest& u) override { inner_->OnTestProgramStart(u); }
  void OnTestIterationStart(const testing::UnitTest& u, int i) override {
    inner_->OnTestIterationStart(u, i);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& u) override {
    inner_->OnEnvironmentsSetUpStart(u);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& u) override {
    inner_->OnEnvironmentsSetUpEnd(u);
  }
  void OnTestSuiteStart(const testing::TestSuite& s) override { inner_->OnTestSuiteStart(s); }
  void OnTestStart(const testing::TestInfo& t) override { inner_->OnTestStart(t); }
  void OnTestPartResult(const testing::TestPartResult& r) override {
    if (r.type() == testing::TestPartResult::kSuccess) return;
    std::printf("%s(%d): %s\n%s\n", r.file_name() ? r.file_name() : "unknown file",
                r.line_number(), r.skipped() ? "Skipped" : "Failure", r.message());
    std::fflush(stdout);
  }
  void OnTestEnd(const testing::TestInfo& t) override { inner_->OnTestEnd(t); }
  void OnTestSuiteEnd(const testing::TestSuite& s) override { inner_->OnTestSuiteEnd(s); }
  void OnEnvironmentsTearDownStart(const testing::UnitTest& u) override {
    inner_->OnEnvironmentsTearDownStart(u);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& u) override {
    inner_->OnEnvironmentsTearDownEnd(u);
  }
  void OnTestIterationEnd(const testing::UnitTest& u, int i) override {
    inner_->OnTestIterationEnd(u, i);
  }
  void OnTestProgramEnd(const testing::UnitTest& u) override { inner_->OnTestProgramEnd(u); }

 private:
  std::unique_ptr<testing::TestEventListener> inner_;
};

// A handle closed twice closes whatever took its number in between, and the thread's desktop is
// one of the few handles that live through the whole run: once it is gone, no window can be
// created any more (error 6), and a test far later fails for it. Checked after every test, so
// that the test that closed it is named.
class DesktopHandleGuard : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo& t) override {
    if (lost_ || DesktopIsOpen()) return;
    lost_ = true;
    std::printf("Failure: the thread's desktop handle was closed during %s.%s\n",
                t.test_suite_name(), t.name());
    std::fflush(stdout);
  }
  bool Lost() const { return lost_; }

  static bool DesktopIsOpen() {
    char name[64];
    DWORD needed = 0;
    return GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name,
                                     sizeof name, &needed) != FALSE;
  }

 private:
  bool lost_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  if (testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer())) {
    listeners.Append(new StdoutOnlyPrinter(printer));
  }
  if (!DesktopHandleGuard::DesktopIsOpen()) {
    std::printf("the test thread has no desktop\n");
    return 1;
  }
  auto* guard = new DesktopHandleGuard;
  listeners.Append(guard);
  const int result = RUN_ALL_TESTS();
  return guard->Lost() ? 1 : result;
}
