// GoogleTest's platform hook for the Win32 test executable, which is built single-threaded (see
// cmake/win32.cmake). The Windows death tests still need the handle owner that GoogleTest declares
// only in its threaded build; it is declared here as GoogleTest declares it and defined in
// auto_handle_win32.cpp.
#pragma once

#if defined(_WIN32) && defined(GTEST_IS_THREADSAFE) && !GTEST_IS_THREADSAFE

namespace testing {
namespace internal {

class AutoHandle {
 public:
  // Windows' HANDLE, without <windows.h> in every test.
  typedef void* Handle;
  AutoHandle();
  explicit AutoHandle(Handle handle);
  ~AutoHandle();
  AutoHandle(const AutoHandle&) = delete;
  AutoHandle& operator=(const AutoHandle&) = delete;

  Handle Get() const;
  void Reset();
  void Reset(Handle handle);

 private:
  bool IsCloseable() const;

  Handle handle_;
};

}  // namespace internal
}  // namespace testing

#endif
