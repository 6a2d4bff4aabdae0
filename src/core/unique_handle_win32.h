#pragma once
// Owners of Win32 handles, keys, modules, windows, device contexts, GDI objects and COM
// interfaces, in the manner of WIL's unique_any: one move-only template parameterised by a traits
// type, so that whatever a function opens is closed on every way out of it and nothing is ever
// closed by hand. The operations are named after those of std::unique_ptr, which callers know.
#include <windows.h>

#include <cstdint>
#include <utility>

namespace qelu {

// Traits supply Type, Invalid() (the value that owns nothing) and Close(value), which is only
// ever called for a value other than Invalid().
template <class Traits>
class UniqueAny {
 public:
  using Type = typename Traits::Type;

  UniqueAny() = default;
  explicit UniqueAny(Type value) : value_(value) {}
  UniqueAny(UniqueAny&& other) noexcept : value_(other.Release()) {}
  UniqueAny& operator=(UniqueAny&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueAny(const UniqueAny&) = delete;
  UniqueAny& operator=(const UniqueAny&) = delete;
  ~UniqueAny() { Reset(); }

  Type Get() const { return value_; }
  explicit operator bool() const { return value_ != Traits::Invalid(); }
  // Hands the value over; the caller closes it.
  [[nodiscard]] Type Release() { return std::exchange(value_, Traits::Invalid()); }
  // Closes what is held and takes value.
  void Reset(Type value = Traits::Invalid()) {
    const Type old = std::exchange(value_, value);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For an out-parameter of a Win32 call: closes what is held and hands out the empty slot.
  Type* Put() {
    Reset();
    return &value_;
  }

 private:
  Type value_ = Traits::Invalid();
};

// Traits of a pointer-like handle closed by one function taking it.
template <class T, auto close, intptr_t invalid = 0>
struct HandleTraits {
  using Type = T;
  static Type Invalid() { return reinterpret_cast<Type>(invalid); }
  static void Close(Type value) { close(value); }
};

// The predefined roots (HKEY_CLASSES_ROOT to HKEY_PERFORMANCE_NLSTEXT) belong to the system: a
// key wrapper may be handed one, as RegCreateKeyExA with an empty subkey does on some systems, but
// never closes it.
inline bool IsPredefinedRegistryKey(HKEY key) {
  const auto value = reinterpret_cast<uintptr_t>(key);
  return value >= reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT) &&
         value <= reinterpret_cast<uintptr_t>(HKEY_PERFORMANCE_NLSTEXT);
}

inline void CloseRegistryKey(HKEY key) {
  if (!IsPredefinedRegistryKey(key)) RegCloseKey(key);
}

// A device context from GetDC is released through the window it came from.
struct WindowDc {
  HWND Window = nullptr;
  HDC Dc = nullptr;
  bool operator==(const WindowDc&) const = default;
};

struct WindowDcTraits {
  using Type = WindowDc;
  static Type Invalid() { return {}; }
  static void Close(Type value) { ReleaseDC(value.Window, value.Dc); }
};

template <class Interface>
struct ComTraits {
  using Type = Interface*;
  static Type Invalid() { return nullptr; }
  static void Close(Type value) { value->Release(); }
};

// Process, thread, token and the other kernel handles that are null when invalid.
using UniqueHandle = UniqueAny<HandleTraits<HANDLE, CloseHandle>>;
// CreateFileA's handles, INVALID_HANDLE_VALUE when invalid.
using UniqueFileHandle = UniqueAny<HandleTraits<HANDLE, CloseHandle, -1>>;
using UniqueFindHandle = UniqueAny<HandleTraits<HANDLE, FindClose, -1>>;
using UniqueRegistryKey = UniqueAny<HandleTraits<HKEY, CloseRegistryKey>>;
using UniqueModule = UniqueAny<HandleTraits<HMODULE, FreeLibrary>>;
using UniqueWindow = UniqueAny<HandleTraits<HWND, DestroyWindow>>;
// A DC of CreateCompatibleDC or CreateDCA.
using UniqueCreatedDc = UniqueAny<HandleTraits<HDC, DeleteDC>>;
using UniqueWindowDc = UniqueAny<WindowDcTraits>;
template <class Object = HGDIOBJ>
using UniqueGdiObject = UniqueAny<HandleTraits<Object, DeleteObject>>;
template <class Interface>
using UniqueCom = UniqueAny<ComTraits<Interface>>;

// GetDC (window) with the window kept for the release; empty when GetDC fails.
inline UniqueWindowDc GetWindowDc(HWND window) {
  const HDC dc = GetDC(window);
  return UniqueWindowDc(dc ? WindowDc{window, dc} : WindowDc{});
}

}  // namespace qelu
